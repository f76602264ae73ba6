// Adapter address and disk serial texts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

#include "net/machine_identity.h"
#include "platform/files.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// The lists cover empty, all-zero, zero before a, and b before a. The first non-zero address wins;
// with none, the text is all zeros.
TEST(MacText, FirstNonZeroAddressInListOrder) {
    const HardwareAddress zero{}, a{0x00, 0x1A, 0x2B, 0xC3, 0xD4, 0xE5}, b{0xFF, 1, 2, 3, 4, 5};
    struct Case {
        std::vector<HardwareAddress> list;
        const char* text;
    };
    const Case cases[] = {
        {{}, "00-00-00-00-00-00"},
        {{zero, zero}, "00-00-00-00-00-00"},
        {{zero, a, b}, "00-1A-2B-C3-D4-E5"},
        {{b, a}, "FF-01-02-03-04-05"},
    };
    for (const Case& c : cases) {
        char out[kMacTextSize];
        // The 0x7F fill shows that every byte after the 17 text characters is written as zero, not
        // left as it was.
        std::memset(out, 0x7F, sizeof out);
        FormatMacText(c.list, out);
        EXPECT_STREQ(out, c.text);
        for (std::size_t i = 17; i < kMacTextSize; ++i) EXPECT_EQ(out[i], 0);
    }
}

TEST(MacText, SystemAdapterGivesTheFormattedText) {
    char out[kMacTextSize];
    GetMacText(out);
    // Whatever adapter the machine has, the text must be six upper-case hex pairs joined by
    // dashes.
    EXPECT_TRUE(std::regex_match(out, std::regex("([0-9A-F]{2}-){5}[0-9A-F]{2}"))) << out;
}

TEST(DiskSerial, FieldRuleKeepsOnlyTextsStartingOrEndingInALetterOrDigit) {
    struct Case {
        const char* field;  // 20 characters
        const char* text;
    };
    // All blanks give empty text. Trailing blanks are trimmed. Leading blanks stay when the text
    // ends in a digit. A blank start with a '-' end gives empty text. A full 20 characters stay
    // unchanged.
    const Case cases[] = {
        {"                    ", ""},
        {"WD-WCC4N1234567     ", "WD-WCC4N1234567"},
        {"      S3Z9NB0K123456", "      S3Z9NB0K123456"},
        {"  -serial-         -", ""},
        {"12345678901234567890", "12345678901234567890"},
    };
    for (const Case& c : cases) {
        char field[20];
        // The field is copied without a terminator, so SerialFromField must read exactly 20
        // characters.
        std::memcpy(field, c.field, 20);
        EXPECT_EQ(SerialFromField(field), c.text) << c.field;
    }
}

TEST(DiskSerial, IdentifyWordsGiveTheirHighByteFirst) {
    std::uint16_t identify[256] = {};
    const char serial[] = "ABCDEFGHIJKLMNOPQRST";
    // Words 10 to 19 of ATA IDENTIFY data hold the serial, two characters per word with the first
    // in the high byte. The test packs the words that way and expects the text back in reading
    // order.
    for (int i = 0; i < 10; ++i) identify[10 + i] = static_cast<std::uint16_t>(serial[2 * i] << 8 | serial[2 * i + 1]);
    char field[20];
    SerialFieldFromIdentify(identify, field);
    EXPECT_EQ(std::string(field, 20), serial);
}

// Builds a tree in the layout of /sys/block under a temp folder named by the process id:
// block/<name>, an optional device folder and a serial file. dev stays empty, so no device node
// can be opened.
class DiskTree : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("zv_disks_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "dev");
    }
    void TearDown() override { fs::remove_all(root); }
    // `physical` false leaves out the device folder; a null serial writes no serial file.
    void Disk(const std::string& name, const char* serial, bool physical = true) {
        fs::create_directories(root / "block" / name);
        if (physical) fs::create_directories(root / "block" / name / "device");
        if (serial) std::ofstream(root / "block" / name / "device" / "serial") << serial << "\n";
    }
    bool Read(char (&out)[kDiskSerialSize]) {
        // The 0x7F fill shows whether GetDiskSerialFrom writes the whole buffer.
        std::memset(out, 0x7F, sizeof out);
        return GetDiskSerialFrom((root / "block").string(), (root / "dev").string(), out);
    }
    fs::path root;
};

TEST_F(DiskTree, FirstPhysicalDiskInNameOrder) {
    // loop0 has no device folder and is passed over. sda comes before sdb in name order although
    // it is created later.
    Disk("loop0", nullptr, false);
    Disk("sdb", "SECOND");
    Disk("sda", "S3Z9NB0K123456");
    Disk("sr0", "OPTICAL");
    char out[kDiskSerialSize];
    EXPECT_TRUE(Read(out));
    EXPECT_STREQ(out, "S3Z9NB0K123456");
    // The 14-character serial is followed by zeros up to the end of the buffer.
    for (std::size_t i = 14; i < kDiskSerialSize; ++i) ASSERT_EQ(out[i], 0);
}

TEST_F(DiskTree, UnreadableOrBlankSerialIsEmpty) {
    char out[kDiskSerialSize];
    EXPECT_FALSE(Read(out)) << "no disk at all";
    EXPECT_STREQ(out, "");
    Disk("sda", nullptr);
    EXPECT_FALSE(Read(out)) << "no serial file and no device node";
    EXPECT_STREQ(out, "");
    // The result says whether a serial was read, not whether it is empty: a blank serial file
    // returns true with empty text.
    Disk("sda", "                    ");
    EXPECT_TRUE(Read(out));
    EXPECT_STREQ(out, "");
}

TEST_F(DiskTree, LongSerialIsCutToTwentyCharacters) {
    Disk("nvme0n1", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    char out[kDiskSerialSize];
    EXPECT_TRUE(Read(out));
    EXPECT_STREQ(out, "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(DiskTree, OversizedSerialFileIsUnreadableAndTheNextOneServes) {
    Disk("sda", "NEVERREAD");
    // Growing the serial file past kMaxFileBytes makes reading it fail.
    fs::resize_file(root / "block" / "sda" / "device" / "serial", kMaxFileBytes + 1);
    char out[kDiskSerialSize];
    EXPECT_FALSE(Read(out));
    EXPECT_STREQ(out, "");
    // A serial file directly in the disk's folder is the next source, and only its first line is
    // taken.
    std::ofstream(root / "block" / "sda" / "serial") << "FALLBACK7\nsecond line\n";
    EXPECT_TRUE(Read(out));
    EXPECT_STREQ(out, "FALLBACK7");
}

TEST(DiskSerial, ThisMachineGivesAShortTextOrNothing) {
    char out[kDiskSerialSize];
    GetDiskSerial(out);
    // Only the length is bounded, since the real disk differs from machine to machine.
    EXPECT_LE(strnlen(out, sizeof out), 20u);
}

}  // namespace
}  // namespace zv
