/*
 * Tests the crypto helpers the configuration files use: CRijndael with 16-byte blocks and padding,
 * the two Base64 encoders and the MD5 hex digest.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "outside/crypt/base64.h"
#include "outside/crypt/md5.h"
#include "outside/crypt/rijndael.h"

namespace {

TEST(Rijndael, RoundTripsEveryLengthAndRejectsBadInput) {
    public_crypt::CRijndael c;
    std::uint8_t out[128], back[160];
    const std::uint8_t in[64] = "some plain text of a config file";
    // Until MakeKey is called, Encrypt returns -1.
    EXPECT_EQ(c.Encrypt(in, 10, out, sizeof out), -1) << "an unkeyed object does nothing";
    c.MakeKey(public_crypt::FileKey(), public_crypt::FileKey(), 0, 16, 16);
    for (int len : {0, 1, 15, 16, 17, 64}) {
        int n = c.Encrypt(in, len, out, sizeof out);
        // Padding always adds bytes: 0 or 15 bytes give 16, while 16 or 17 give 32.
        ASSERT_EQ(n, (len / 16 + 1) * 16) << len;
        // With n + 17 bytes of room, Decrypt returns the plain length.
        ASSERT_EQ(c.Decrypt(out, n, back, n + 17), len);
        EXPECT_EQ(std::memcmp(back, in, len), 0);
    }
    int n = c.Encrypt(in, 20, out, sizeof out);
    EXPECT_EQ(c.Decrypt(out, n - 1, back, sizeof back), -1) << "not whole blocks";
    // Room of only n bytes is refused.
    EXPECT_EQ(c.Decrypt(out, n, back, n), -1) << "too little room";
    public_crypt::CRijndael other("another key", "another key", 0, 16, 16);
    EXPECT_EQ(other.Decrypt(out, n, back, sizeof back), -1) << "wrong key fails the padding check";
    EXPECT_STREQ(public_crypt::FileKey(), "58qaxe19980731");
}

TEST(Base64AndMd5, MatchTheStandardVectors) {
    EXPECT_EQ(public_crypt::Base64Encode("foob", 4), "Zm9vYg==");
    char buf[16];
    int len = sizeof buf;
    // The class form writes zero-terminated text and sets len to its length, 8.
    public_crypt::CBase64().Encode(reinterpret_cast<const unsigned char*>("fooba"), 5, buf, &len);
    EXPECT_STREQ(buf, "Zm9vYmE=");
    EXPECT_EQ(len, 8);
    len = 4;
    // With room for only 4 characters it writes nothing and sets len to 0.
    public_crypt::CBase64().Encode(reinterpret_cast<const unsigned char*>("fooba"), 5, buf, &len);
    EXPECT_EQ(len, 0) << "does not fit";
    EXPECT_EQ(public_crypt::Md5Hex("abc", 3), "900150983cd24fb0d6963f7d28e17f72");
    // The third argument asks for upper-case hex.
    EXPECT_EQ(public_crypt::Md5Hex("", 0, true), "D41D8CD98F00B204E9800998ECF8427E");
}

}  // namespace
