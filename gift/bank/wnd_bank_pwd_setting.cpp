/*
 * Keeps the state of the bank-password page and turns it into one change request. Apply passes the
 * old and new passwords through BankPasswordDigest and sends the two results with the room and own
 * user ids. Reset then wipes every field and turns the switch off.
 */
#include "gift/bank/wnd_bank_pwd_setting.h"

#include "gift/bank/bank_dialog.h"
#include "gift/bank/bank_digest.h"
#include "platform/code_page.h"

namespace zv {
namespace {

constexpr std::uint8_t kBankPasswordKind = 2;

}  // namespace

void CWndBankPwdSetting::Reset() {
    change = false;
    oldPassword.clear();
    newPassword.clear();
    confirmPassword.clear();
    Changed();
}

void CWndBankPwdSetting::FlipSwitch() {
    change = !change;
    Changed();
}

bool CWndBankPwdSetting::Validate() {
    if (!change) return true;
    if (oldPassword.empty()) {
        oldPassword.clear();
        // The view is refreshed before the error box, so the cleared field already shows behind
        // it.
        Changed();
        BankError(room_, u"银行旧密码长度不能为0, 请重新输入");
        return false;
    }
    // The two new passwords are compared in code-page form; two empty new passwords match and
    // pass.
    if (ToCodePage(newPassword) != ToCodePage(confirmPassword)) {
        newPassword.clear();
        confirmPassword.clear();
        Changed();
        BankError(room_, u"两次输入的新密码不一样, 请重新输入");
        return false;
    }
    return true;
}

void CWndBankPwdSetting::Apply() {
    if (!change || !room_.state.joined) return;
    room_.env.handler.SendChangePassword(room_.info.roomId, room_.users.Own().userId, kBankPasswordKind,
                                         BankPasswordDigest(oldPassword), BankPasswordDigest(newPassword));
    room_.SystemLine(u"修改银行密码请求已发送!");
    Reset();
}

void CWndBankPwdSetting::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
