#pragma once
// CWndSendGiftText: one gift with a message to one recipient, always shown
// on the broadcast, count 1 (rule T).
#include <cstdint>
#include <functional>
#include <string>

#include "gift/send/gift_sender.h"
#include "platform/dialogs.h"

namespace zv {

class CWndSendGiftText {
public:
    static constexpr std::size_t kMaxChars = 18;

    CWndSendGiftText(CGiftSender& sender, IDialogs& dialogs, std::uint32_t recipient);
    CGiftSender& sender() { return sender_; }

    // The gifts of the "选择礼物：" chooser.
    const std::vector<int>& Gifts() const;
    // The "赠 送" button.
    void OnSend();
    std::uint32_t Recipient() const { return recipient_; }

    int giftId = 0;
    std::u16string message;
    WindowId owner = 0;
    std::function<void()> close;

private:
    CGiftSender& sender_;
    IDialogs& dialogs_;
    std::uint32_t recipient_;
};

}  // namespace zv
