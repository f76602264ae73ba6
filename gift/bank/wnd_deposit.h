#pragma once
// CWndDeposit: the bank's deposit and withdrawal page. It checks the input,
// sends the bank request with the password's digest and says it was sent;
// the server's answer (the balances event) is what changes the balances.
#include <functional>
#include <string>

#include "room/session/room_context.h"

namespace zv {

class CWndDeposit {
public:
    static constexpr int kMaxAmount = 100000000;

    explicit CWndDeposit(RoomContext& room) : room_(room) {}

    // The view edits these; Confirm reads them.
    std::u16string password;
    std::u16string amount;

    // "欢迎使用银行, 您当前的存款 %d 金币" with the bank balance the room last received.
    std::u16string BalanceText() const;
    // "默认密码:" with the deployment's default bank password.
    std::u16string DefaultPasswordHint() const;

    // Empties the fields (the page is shown again, or a request went out).
    void Reset();
    void Confirm();
    // A new balance arrived: the view shows it.
    void BalanceChanged() { Changed(); }

    std::function<void()> onChanged;

private:
    void Changed();

    RoomContext& room_;
};

}  // namespace zv
