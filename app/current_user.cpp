/*
 * Copies the login reply into CurrentUser and reads back the stored login password, bounding each
 * fixed-size text field by its array size.
 */
#include "app/current_user.h"

#include <cstring>

#include "app/login_protocol.h"
#include "platform/code_page.h"

namespace zv {

void FillCurrentUser(CurrentUser& user, const LoginResult& result) {
    // The reset clears every field the reply does not set, loginPassword included.
    user = CurrentUser{};
    user.userId = result.userId;
    user.level = result.level;
    user.familyId = result.familyId;
    user.bankBalance = result.bankBalance;
    user.coins = result.coins;
    user.points = result.points;
    user.vestColor = result.vestColor;
    user.userFlags = result.userFlags;
    user.profileCode = result.profileCode;
    user.gender = result.gender;
    // Bytes 31 and 63 are terminators whatever the server put there.
    user.nickname = std::string(FieldText(result.nickname, sizeof result.nickname - 1));
    user.signature = std::string(FieldText(result.signature, sizeof result.signature - 1));
    // Cut to 32 UTF-16 units after converting from the code page.
    user.nicknameWide = ToWide(user.nickname).substr(0, 32);
}

std::string LoginPasswordText(const CurrentUser& user) {
    // strnlen stops at the array size, so a password filling all 32 bytes without a terminator
    // still yields 32 characters.
    return std::string(user.loginPassword.data(), strnlen(user.loginPassword.data(), user.loginPassword.size()));
}

}  // namespace zv
