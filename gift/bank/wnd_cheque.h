#pragma once
// CWndCheque, "赠送支票窗口": a cheque to one user travels as gift 250 whose
// count is the amount in units of ten thousand coins. The window checks the
// ids and the amount; the server moves the coins and tells both sides.
#include <cstdint>
#include <functional>
#include <string>

#include "room/session/room_context.h"

namespace zv {

constexpr std::uint32_t kChequeGiftId = 250;

class CWndCheque {
public:
    static constexpr int kMinAmount = 100, kMaxAmount = 5000;  // ten thousands of coins

    explicit CWndCheque(RoomContext& room) : room_(room) {}

    // Shows the window for `recipientId` (both id fields) with the amount 100;
    // `recipientName` is the code-page name the gift record carries.
    void Open(std::uint32_t recipientId, std::string recipientName);
    void Close();
    bool visible() const { return visible_; }

    // The view edits these.
    std::u16string amount, recipientId, recipientIdAgain;

    // Checks the fields; a good cheque is sent and the window closes.
    void Send();

    std::function<void()> onChanged;

private:
    std::string RecipientName(std::uint32_t id) const;
    void Changed();

    RoomContext& room_;
    bool visible_ = false;
    std::uint32_t openedFor_ = 0;
    std::string openedName_;
};

}  // namespace zv
