#pragma once
// The logged-in user's profile for the whole process, filled from the login
// reply; the room's events keep it current afterwards.
#include <array>
#include <cstdint>
#include <string>

namespace zv {

struct LoginResult;

struct CurrentUser {
    std::uint32_t userId = 0;
    std::uint32_t level = 0;
    std::uint32_t familyId = 0;
    std::uint32_t bankBalance = 0;
    std::uint32_t coins = 0;
    std::uint32_t points = 0;
    std::uint32_t vestColor = 0;
    std::uint16_t userFlags = 0;
    std::uint16_t profileCode = 0;
    std::int8_t gender = 0;
    std::string nickname;       // code-page bytes, at most 31
    std::u16string nicknameWide;  // at most 32 characters
    std::string signature;      // code-page bytes, at most 63
    std::array<char, 32> loginPassword{};  // as sent, account logins only

    bool IsGuest() const { return level == 0; }
};

// The login password as sent (empty for a guest).
std::string LoginPasswordText(const CurrentUser& user);

// Resets `user` and fills it from the reply.
void FillCurrentUser(CurrentUser& user, const LoginResult& result);

}  // namespace zv
