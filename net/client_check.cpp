/*
 * Builds the ClientCheck packets and their check word from two random draws.
 */
#include "net/client_check.h"

#include <cstdlib>

#include "net/packet_crc.h"
#include "net/wire_constants.h"

namespace zv {
namespace {

unsigned DrawCheckNumber() { return 1 + static_cast<unsigned>(std::rand()) % kCheckRandomBound; }

}  // namespace

std::uint32_t MakeCheckWord(unsigned r1, unsigned r2) {
    // For example, r1=3 and r2=5 give 3 | 5<<5 | 15<<10 | 8<<21 = 16792739.
    return (r1 & 0x1Fu) | (r2 & 0x1Fu) << 5 | ((r1 * r2) & 0x7FFu) << 10 | ((r1 + r2) & 0x7FFu) << 21;
}

std::uint32_t NewCheckWord() {
    const unsigned r1 = DrawCheckNumber();
    const unsigned r2 = DrawCheckNumber();
    return MakeCheckWord(r1, r2);
}

RoomClientCheck BuildRoomClientCheck(std::uint32_t tickCount, std::uint32_t checkWord) {
    auto p = NewPacket<RoomClientCheck>(kClientCheckType, tickCount);
    p.checkWord = checkWord;
    return p;
}

LoginClientCheck BuildLoginClientCheck(std::uint32_t tickCount, std::uint32_t checkWord) {
    auto p = NewPacket<LoginClientCheck>(kClientCheckType, tickCount);
    p.checkWord = checkWord;
    // The CRC is stamped after checkWord is set, so it covers the word.
    StampPacketCrc(&p, sizeof p);
    return p;
}

}  // namespace zv
