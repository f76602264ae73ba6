#pragma once
// CWndSendGlobalGift ("赠送世界礼物"): a gift to a user of any platform by
// his id, shown on every platform (rule W).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gift/send/gift_sender.h"
#include "platform/dialogs.h"

namespace zv {

class CWndSendGlobalGift {
public:
    static constexpr const char16_t* kCaption = u"赠送世界礼物";
    static constexpr const char16_t* kFeeNote = u"所有平台费用为100万币";
    static constexpr std::size_t kMaxMessageBytes = 20;

    struct Platform {
        int id;  // 0: all platforms
        std::u16string name;
    };

    CWndSendGlobalGift(CGiftSender& sender, IDialogs& dialogs);
    CGiftSender& sender() { return sender_; }

    const std::vector<int>& Gifts() const;
    // "所有平台" first, then the platform list in its order.
    std::vector<Platform> Platforms() const;
    // The "赠 送" button.
    void OnSend();

    std::optional<int> giftId;
    std::optional<int> platform;
    std::u16string recipientText;
    std::u16string message;
    WindowId owner = 0;
    std::function<void()> close;

private:
    CGiftSender& sender_;
    IDialogs& dialogs_;
};

}  // namespace zv
