/*
 * Tests EncipherTextFile and DecipherTextFile. The image is a 32-bit length followed by that many
 * enciphered bytes, and deciphering gives nothing for any file that is damaged or misshapen.
 */
#include "config/enciphered_text_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zv {
namespace {

TEST(EncipheredTextFile, RoundTripStopsAtFirstZeroByte) {
    // Only the text before the first zero byte is kept, so tail is lost.
    std::string image = EncipherTextFile(std::string("a=1\nb=2\0tail", 12));
    std::uint32_t n;
    std::memcpy(&n, image.data(), 4);
    // The leading length counts the bytes after itself.
    EXPECT_EQ(n + 4, image.size());
    EXPECT_EQ(DecipherTextFile(image), "a=1\nb=2");
}

TEST(EncipheredTextFile, DamagedFilesAreRejected) {
    const std::string good = EncipherTextFile("loginsvr=127.0.0.1:7001\n");
    std::string longer = good + 'x';
    std::string shorter = good.substr(0, good.size() - 1);
    std::string flipped = good;
    flipped.back() ^= 0x5A;  // last block: the padding no longer checks
    std::string lying = good;
    lying[0] = 0x7F;  // length field larger than the file
    // Also rejected: a header with nothing after it, and a file shorter than a header.
    for (const std::string& bad : {longer, shorter, flipped, lying, std::string("\0\0\0\0", 4), std::string("ab")})
        EXPECT_FALSE(DecipherTextFile(bad)) << bad.size();
    EXPECT_FALSE(ReadEncipheredTextFile("no/such/file"));
}

}  // namespace
}  // namespace zv
