/*
 * Checks the deposit page's fields, sends one bank request per Confirm, then empties the fields.
 * The new balance arrives later through BalanceChanged.
 */
#include "gift/bank/wnd_deposit.h"

#include "gift/bank/bank_dialog.h"
#include "gift/bank/bank_digest.h"

namespace zv {

std::u16string CWndDeposit::BalanceText() const {
    // Shown as the signed number the balance reads as.
    const auto balance = static_cast<std::int32_t>(room_.users.Own().bankBalance);
    return u"欢迎使用银行, 您当前的存款 " + BankNumber(balance) + u" 金币";
}

std::u16string CWndDeposit::DefaultPasswordHint() const { return u"默认密码:" + room_.env.config.bankdefaultpwd; }

void CWndDeposit::Reset() {
    password.clear();
    amount.clear();
    Changed();
}

void CWndDeposit::Confirm() {
    // The password is cut to kBankFieldChars before both the emptiness check and the digest.
    const std::u16string typed = password.substr(0, kBankFieldChars);
    if (typed.empty()) {
        BankError(room_, u"没有输入密码, 请重新输入");
        return;
    }
    // Negative amounts pass: which sign withdraws is the server's business.
    const int value = ReadBankNumber(amount);
    // Zero and anything above kMaxAmount are refused; 100000000 itself passes.
    if (value == 0 || value > kMaxAmount) {
        BankError(room_, u"输入金额不对, 请重新输入");
        return;
    }
    // A negative amount wraps in the unsigned cast: -500 is sent as 4294966796.
    room_.env.handler.SendBankOperation(room_.users.Own().userId, room_.info.roomId, static_cast<std::uint32_t>(value),
                                        BankPasswordDigest(typed));
    room_.SystemLine(u"存取款操作请求已发送!(注:密码错误时将不会成功)");
    Reset();
}

void CWndDeposit::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
