// Byte layouts the servers read: header, ClientCheck, PacketCrc, scrambled fields.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <zlib.h>

#include "net/client_check.h"
#include "net/packet_crc.h"
#include "net/scramble.h"
#include "net/wire_constants.h"

namespace zv {
namespace {

// Copies an object's bytes with memcpy so a built packet can be compared byte by byte, padding
// included.
template <class T>
std::array<std::uint8_t, sizeof(T)> Bytes(const T& v) {
    std::array<std::uint8_t, sizeof(T)> b;
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

// Reads little-endian; the top byte is widened first so a value of 0x80 or more cannot shift into
// a promoted int's sign bit.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }

TEST(PacketHeader, BeginPacketZeroFillsAndSetsRequestHeader) {
    std::uint8_t buffer[40];
    // The 0xAB fill makes both rules visible: bytes 12 to 35 must be zeroed and bytes 36 to 39
    // left alone, so nothing is written past the given length.
    std::memset(buffer, 0xAB, sizeof buffer);
    BeginPacket(buffer, 36, 17, 0x11223344);
    const std::uint8_t header[12] = {36, 0, 0, 0, 0x01, 17, 0, 0, 0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(0, std::memcmp(buffer, header, 12));
    for (int i = 12; i < 36; ++i) EXPECT_EQ(0, buffer[i]) << i;
    for (int i = 36; i < 40; ++i) EXPECT_EQ(0xAB, buffer[i]) << "wrote past the packet at " << i;
}

TEST(ClientCheck, CheckWordPacksBothNumbersProductAndSum) {
    // Traced layout: first number in bits 0-4, second in 5-9, product in 10-20, sum from bit 21;
    // 31 times 31 is 961, which still fits the 11-bit field.
    EXPECT_EQ(MakeCheckWord(1, 1), 1u | 1u << 5 | 1u << 10 | 2u << 21);
    EXPECT_EQ(MakeCheckWord(31, 31), 31u | 31u << 5 | 961u << 10 | 62u << 21);
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t w = NewCheckWord();
        const unsigned r1 = w & 0x1F, r2 = w >> 5 & 0x1F;
        ASSERT_GE(r1, 1u);
        ASSERT_GE(r2, 1u);
        ASSERT_LE(r1, kCheckRandomBound);
        ASSERT_LE(r2, kCheckRandomBound);
        ASSERT_EQ(w >> 10 & 0x7FF, r1 * r2);
        ASSERT_EQ(w >> 21, r1 + r2);
    }
}

TEST(ClientCheck, RoomCheckIsSixteenBytes) {
    // The header with length 16, then the check word little-endian; for 3 and 7 it holds 3, 7,
    // their product 21 and their sum 10.
    const auto b = Bytes(BuildRoomClientCheck(0x01020304, MakeCheckWord(3, 7)));
    const std::array<std::uint8_t, 16> expected = {16, 0, 0, 0, 0x01, 190, 0, 0, 0x04, 0x03, 0x02, 0x01,
                                                   0xE3, 0x54, 0x40, 0x01};
    EXPECT_EQ(b, expected);
    EXPECT_EQ(Le32(b.data() + 12), 3u | 7u << 5 | 21u << 10 | 10u << 21);
}

TEST(ClientCheck, LoginCheckEndsWithCrcOverFirstSixteenBytes) {
    // Four bytes longer than the room check: a CRC of the first 16 bytes, started from
    // kPacketCrcStart.
    const auto b = Bytes(BuildLoginClientCheck(0x01020304, MakeCheckWord(3, 7)));
    const std::array<std::uint8_t, 12> header = {20, 0, 0, 0, 0x01, 190, 0, 0, 0x04, 0x03, 0x02, 0x01};
    EXPECT_TRUE(std::equal(header.begin(), header.end(), b.begin()));
    EXPECT_EQ(Le32(b.data() + 12), MakeCheckWord(3, 7));
    EXPECT_EQ(Le32(b.data() + 16), crc32(kPacketCrcStart, b.data(), 16));
    EXPECT_NE(Le32(b.data() + 16), crc32(0, b.data(), 16)) << "the login server expects its own start value";
}

TEST(PacketCrc, MatchesZlibAndTheStandardVector) {
    const char* vector = "123456789";
    // The well-known CRC-32 check value; with zero length the start value comes back unchanged.
    EXPECT_EQ(ComputePacketCrc(vector, 9, 0), 0xCBF43926u);
    EXPECT_EQ(ComputePacketCrc(vector, 0, 0x12345678), 0x12345678u);
    std::uint8_t bytes[1000];
    for (int i = 0; i < 1000; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    for (std::uint32_t start : {0u, kPacketCrcStart, 0xFFFFFFFFu})
        EXPECT_EQ(ComputePacketCrc(bytes, sizeof bytes, start), crc32(start, bytes, sizeof bytes)) << start;
    // Continuing from a partial result equals one pass over the whole.
    EXPECT_EQ(ComputePacketCrc(bytes + 400, 600, ComputePacketCrc(bytes, 400, 0)), ComputePacketCrc(bytes, 1000, 0));
}

TEST(Scramble, ChainsEachByteOnThePreviousScrambledOne) {
    std::uint8_t field[32] = {};
    // With zero input each byte is 0 XOR the previous output, so the seed fills all 32 bytes.
    ScrambleField(field, sizeof field, kScrambleSeed);
    for (auto b : field) EXPECT_EQ(b, kScrambleSeed);

    std::uint8_t abc[32] = {'a', 'b', 'c'};
    // Each byte is its plaintext XOR the scrambled byte before it, the first using the seed, so
    // the zero padding after 'c' repeats abc[2].
    ScrambleField(abc, sizeof abc, 0x5A);
    EXPECT_EQ(abc[0], 'a' ^ 0x5A);
    EXPECT_EQ(abc[1], 'b' ^ abc[0]);
    EXPECT_EQ(abc[2], 'c' ^ abc[1]);
    for (int i = 3; i < 32; ++i) EXPECT_EQ(abc[i], abc[2]) << i;
}

TEST(Scramble, UnscrambleRestoresEveryLengthAndSeed) {
    std::uint8_t plain[32];
    for (int i = 0; i < 32; ++i) plain[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (unsigned seed : {0u, 0x5Au, 0xFFu, unsigned(kScrambleSeed)}) {
        // All 32 bytes are compared, so bytes past each length must stay untouched.
        for (std::size_t length = 1; length <= 32; ++length) {
            std::uint8_t field[32];
            std::memcpy(field, plain, 32);
            ScrambleField(field, length, static_cast<std::uint8_t>(seed));
            UnscrambleField(field, length, static_cast<std::uint8_t>(seed));
            ASSERT_EQ(0, std::memcmp(field, plain, 32)) << "seed " << seed << " length " << length;
        }
    }
    // A null field must be tolerated; these calls only need to return.
    ScrambleField(nullptr, 32);
    UnscrambleField(nullptr, 32);
}

}  // namespace
}  // namespace zv
