// Feeds arbitrary reads into the reassembly buffer and checks every packet it
// hands out: in range, equal to its own length field, inside the buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "net/packet_header.h"
#include "net/reassembly_buffer.h"

namespace {

zv::ReassemblyBuffer buffer;

int CheckPacket(const std::uint8_t* packet, int length) {
    std::int32_t field;
    std::memcpy(&field, packet, sizeof field);
    const std::uint8_t* begin = buffer.data();
    const bool inside = packet >= begin && packet + length <= begin + zv::ReassemblyBuffer::kSize;
    if (length < 1 || length > zv::kMaxPacketLength || field != length || !inside) std::abort();
    // Touch every byte so ASan sees any read past what was filled.
    volatile std::uint8_t sum = 0;
    for (int i = 0; i < length; ++i) sum = static_cast<std::uint8_t>(sum + packet[i]);
    // Let the stream decide now and then that a packet is unacceptable.
    return length > 5 && packet[4] == 0xEE ? -1 : 0;
}

}  // namespace

// Input: a sequence of reads, each a 2-byte size (little-endian) and that many bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    buffer.Reset();
    auto check = [](const std::uint8_t* packet, int length) { return CheckPacket(packet, length); };
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t want = static_cast<std::size_t>(data[at] | data[at + 1] << 8);
        at += 2;
        const int count = static_cast<int>(want < size - at ? want : size - at);
        if (buffer.Feed(data + at, count, check) < 0) buffer.Reset();  // a new connection
        if (buffer.fill() < 0 || buffer.fill() >= zv::ReassemblyBuffer::kSize) std::abort();
        at += static_cast<std::size_t>(count);
    }
    return 0;
}
