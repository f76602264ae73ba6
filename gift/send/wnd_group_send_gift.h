#pragma once
// CWndGroupSendGift ("房间群刷"): one gift to many users of the room. The
// user ticks users of the chosen recipient class, picks a gift and a count,
// confirms, and the gifts go out through SendGift ten every 50 ms, each
// checked by its rules. Closing the window drops what is still queued.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "gift/send/gift_sender.h"
#include "platform/dialogs.h"
#include "platform/window_runtime.h"

namespace zv {

class CWndGroupSendGift final : public IWindowProc {
public:
    static constexpr unsigned kQueueTimer = 1411;
    static constexpr unsigned kTickMs = 50;
    static constexpr std::size_t kPerTick = 10;
    static constexpr std::int64_t kMaxCount = 99999;

    struct Row {
        std::uint32_t userId;
        std::u16string label;
        bool ticked;
    };

    CWndGroupSendGift(CGiftSender& sender, IDialogs& dialogs, MessageLoop& loop);
    ~CWndGroupSendGift();
    CGiftSender& sender() { return sender_; }

    // Rebuilds the list for the chosen class; "全选" decides the ticks.
    void BuildList();
    void SetClass(int value);
    void SetSelectAll(bool on);
    void Tick(std::size_t row, bool on);
    // The "发送" button.
    void OnSend();

    int TickedUsers() const;
    // count × ticked users × price, 0 when that is not positive.
    std::int64_t TotalCoins() const;
    std::u16string GiftLabel() const;
    std::u16string UsersLabel() const;
    std::u16string CoinsLabel() const;
    std::size_t Queued() const { return queue_.size(); }
    WindowId Window() const { return window_; }

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

    static constexpr const char16_t* kCaption = u"房间群刷";
    static constexpr const char16_t* kHint = u"提示：发送礼物请确认好您设置的群刷设置！";

    int recipientClass = 11;
    bool selectAll = true;
    int giftId = 0;
    std::u16string countText = u"1";
    std::vector<Row> rows;

private:
    struct Pending {
        std::uint32_t userId;
        int giftId;
        std::uint32_t count;
        bool showOnBroadcast;
    };
    void SendSome();

    CGiftSender& sender_;
    IDialogs& dialogs_;
    MessageLoop& loop_;
    WindowId window_ = 0;
    std::deque<Pending> queue_;
};

}  // namespace zv
