#pragma once
// ClientCheck: the first request on every new connection. The room server
// takes the bare check word, the login server the check word plus PacketCrc.
#include <cstdint>

#include "net/packet_header.h"

namespace zv {

inline constexpr std::uint8_t kClientCheckType = 190;

// Bits 0-4 r1, 5-9 r2, 10-20 r1*r2, 21-31 r1+r2.
std::uint32_t MakeCheckWord(unsigned r1, unsigned r2);
// A check word from two fresh draws of std::rand() in 1..kCheckRandomBound.
std::uint32_t NewCheckWord();

#pragma pack(push, 1)
struct RoomClientCheck {
    PacketHeader header;
    std::uint32_t checkWord;
};
struct LoginClientCheck {
    PacketHeader header;
    std::uint32_t checkWord;
    std::uint32_t packetCrc;  // over bytes 0-15
};
#pragma pack(pop)
static_assert(sizeof(RoomClientCheck) == 16);
static_assert(sizeof(LoginClientCheck) == 20);

RoomClientCheck BuildRoomClientCheck(std::uint32_t tickCount, std::uint32_t checkWord);
LoginClientCheck BuildLoginClientCheck(std::uint32_t tickCount, std::uint32_t checkWord);

}  // namespace zv
