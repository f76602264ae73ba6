#pragma once
// The login-server exchange: the LoginRequest the client sends after
// ClientCheck, and the two replies it can get back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/packet_header.h"

namespace zv {

inline constexpr std::uint8_t kLoginRequestType = 1;
inline constexpr std::uint8_t kLoginResultType = 2;
inline constexpr std::uint8_t kLoginErrorType = 3;

// Passwords travel cut to this many bytes.
inline constexpr std::size_t kLoginPasswordMax = 30;

#pragma pack(push, 1)
struct LoginRequest {
    PacketHeader header;
    std::uint32_t account;
    std::uint8_t zero1[6];
    std::uint8_t guest;
    std::uint8_t constant;  // always 1
    char password[32];      // scrambled; all zero for a guest
    char mac[20];
    char serial[20];
    std::uint8_t zero2[4];
    std::uint32_t packetCrc;
};

struct LoginResult {
    std::uint32_t userId;
    std::uint32_t level;
    std::uint32_t familyId;
    std::uint32_t bankBalance;
    std::uint32_t coins;
    std::uint32_t points;
    std::uint32_t vestColor;
    std::uint8_t clientVersion[4];  // first number in the first byte
    std::uint16_t userFlags;
    std::uint16_t profileCode;
    std::uint8_t unused[3];
    std::int8_t gender;  // 0 female, 1 male
    char nickname[32];
    char signature[64];
};

struct LoginError {
    std::uint16_t code;
    char message[128];  // not necessarily terminated
};
#pragma pack(pop)
static_assert(sizeof(LoginRequest) == 104);
static_assert(sizeof(LoginResult) == 136);
static_assert(sizeof(LoginError) == 130);

// The password as it goes on the wire before scrambling: at most 30 bytes,
// every apostrophe turned into a grave accent.
std::string LoginPasswordText(std::string_view typed);
// The account field's leading decimal digits as a number; 0 when there are none.
std::uint32_t AccountNumberFromText(std::string_view text);

LoginRequest BuildAccountLoginRequest(std::uint32_t tickCount, std::uint32_t account, std::string_view password,
                                      std::string_view macText, std::string_view diskSerial);
LoginRequest BuildGuestLoginRequest(std::uint32_t tickCount, std::string_view macText,
                                    std::string_view diskSerial);

// The server's version as "a.b.c.d".
std::string ClientVersionText(const std::uint8_t (&version)[4]);
// (server - local) * 100 after dropping every "0." from both texts; above 0
// an update exists, 20 or more it is compulsory.
int UpdateLevel(std::string_view serverVersion, std::string_view localVersion);
inline constexpr int kCompulsoryUpdateLevel = 20;

}  // namespace zv
