#pragma once
// CRoomBank: the room's controller of money matters. It owns the bank's
// windows (deposit and bank-password pages, cheque, points exchange, spending
// detail) and the gift history, and takes the room events that change the
// own balances.
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "gift/bank/gift_history.h"
#include "gift/bank/wnd_bank_pwd_setting.h"
#include "gift/bank/wnd_cheque.h"
#include "gift/bank/wnd_deposit.h"
#include "gift/bank/wnd_detail.h"
#include "gift/bank/wnd_point_exchange.h"
#include "room/session/room_context.h"

namespace zv {

// The own user's money as the room last heard it.
struct OwnBalances {
    std::uint32_t coins = 0;
    std::uint32_t bankBalance = 0;
    std::uint32_t points = 0;
};

class CRoomBank {
public:
    explicit CRoomBank(RoomContext& room);

    CWndDeposit& deposit() { return deposit_; }
    CWndBankPwdSetting& passwordPage() { return password_; }
    CWndCheque& cheque() { return cheque_; }
    CWndPointExchange& pointExchange() { return points_; }
    CWndDetail& detail() { return detail_; }
    const GiftHistory& history() const { return history_; }

    // The gift list's entry for the cheque: the cheque window for this recipient.
    void OpenCheque(std::uint32_t recipientId, std::string recipientName) {
        cheque_.Open(recipientId, std::move(recipientName));
    }
    // The gift panel's "积分兑换" and "消费明细": guests get a system line instead.
    void OnPointExchangeButton();
    void OnDetailButton();

    // A new room visit: windows closed, the history emptied.
    void Reset();

    // The join reply set the own balances.
    void OnJoined();
    // Room events (their copies, as the relay hands them on).
    void OnBalance(const std::uint8_t* copy);          // coins and points
    void OnBank(const std::uint8_t* copy);             // bank balance and coins
    void OnPasswordChanged(const std::uint8_t* copy);  // the login or the bank password
    void OnPasswordFailed();
    void OnGift(const std::uint8_t* copy);             // one gift record

    // The own balances changed (the application keeps its user record current).
    std::function<void(const OwnBalances&)> onBalances;
    // The server took a new login password (plain, at most 31 bytes): the
    // application keeps it for the next login and the next room entry.
    std::function<void(const std::string& password)> onLoginPasswordChanged;
    // Where a gift event's time comes from (tests fix it).
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };

private:
    bool IsGuest() const { return room_.users.Own().level == 0; }
    void BalancesChanged();

    RoomContext& room_;
    GiftHistory history_;
    CWndDeposit deposit_;
    CWndBankPwdSetting password_;
    CWndCheque cheque_;
    CWndPointExchange points_;
    CWndDetail detail_;
};

}  // namespace zv
