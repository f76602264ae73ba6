/*
 * Tests SavedAccounts. It is a most-recent-first list of SavedLogin records, written to and read
 * from one file, where a password must not appear in plain text. Serialize and Parse give the byte
 * image without touching the disk. Parse keeps the whole records that come before any damage. The
 * tests also check the 56-byte little-endian layout of a single SavedLogin.
 */
#include "config/tables/saved_accounts.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace zv {
namespace {

// Builds a login whose fields are all non-default, so a round trip that lost any of them would
// show up.
SavedLogin Login(std::uint32_t account, std::string_view password = "secret-pass") {
    SavedLogin s;
    s.accountNumber = account;
    s.SetPassword(password);
    s.level = 64;
    s.rememberMode = 2;
    s.profileCode = 7;
    s.loggedIn = 1;
    return s;
}

TEST(SavedAccounts, WritesAndReadsEveryField) {
    test::TempFolder dir;
    SavedAccounts accounts;
    accounts.PutFront(Login(1001, "pa'ss"));
    accounts.PutFront(Login(1002));
    ASSERT_TRUE(accounts.Write(dir / "music.pak"));

    const std::string bytes = test::ReadBytes(dir / "music.pak");
    // Both plain passwords are searched for in the written bytes, including the one with a quote
    // character.
    EXPECT_EQ(bytes.find("secret-pass"), std::string::npos);  // passwords never on disk in the clear
    EXPECT_EQ(bytes.find("pa'ss"), std::string::npos);

    SavedAccounts read;
    ASSERT_TRUE(read.Load(dir / "music.pak"));
    // The later PutFront comes first, so 1002 precedes 1001.
    EXPECT_EQ(read.AccountNumbers(), (std::vector<std::uint32_t>{1002, 1001}));
    const SavedLogin* s = read.Find(1001);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->PasswordText(), "pa'ss");
    EXPECT_EQ(s->level, 64u);
    EXPECT_EQ(s->rememberMode, 2u);
    EXPECT_EQ(s->profileCode, 7u);
    EXPECT_EQ(s->loggedIn, 1u);
    EXPECT_EQ(read.Find(5), nullptr);
}

TEST(SavedAccounts, KeepsTenAndMovesAReloginToTheFront) {
    test::TempFolder dir;
    SavedAccounts accounts;
    // After eleven PutFront calls, 11 is the newest. After the write and the reload only ten
    // remain.
    for (std::uint32_t id = 1; id <= 11; ++id) accounts.PutFront(Login(id));
    ASSERT_TRUE(accounts.Write(dir / "music.pak"));
    SavedAccounts read;
    read.Load(dir / "music.pak");
    ASSERT_EQ(read.Entries().size(), 10u);
    EXPECT_EQ(read.AccountNumbers().front(), 11u);
    EXPECT_EQ(read.Find(1), nullptr);  // the oldest is dropped

    // A second PutFront for account 5 removes its earlier entry instead of adding one. The list
    // stays at ten, 5 moves to the front and its password is replaced.
    read.PutFront(Login(5, "new"));
    auto ids = read.AccountNumbers();
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(ids.front(), 5u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 5u), 1);
    EXPECT_EQ(read.Find(5)->PasswordText(), "new");
}

TEST(SavedAccounts, DamagedFilesKeepTheRecordsBeforeTheDamage) {
    SavedAccounts three;
    for (std::uint32_t id : {1, 2, 3}) three.PutFront(Login(id));
    const std::string whole = three.Serialize();
    // The header is taken as 4 bytes and the three records as equal in size, so record = (size -
    // 4) / 3.
    const std::size_t record = (whole.size() - 4) / 3;

    struct Case {
        const char* what;
        std::string bytes;
        std::size_t kept;
    };
    std::string flipped = whole;
    // 4 + 2 * record skips the header and two records, and + record - 1 lands on the last byte of
    // the third record.
    flipped[4 + 2 * record + record - 1] ^= 0x5A;  // last block of the third record
    // A one-byte cut loses only the third record, and a bare header or empty input gives none. A
    // 2-byte header, or a header whose record length is 0 or 0x7FFFFFFF, also gives none, even
    // though whole record bytes follow.
    const Case cases[] = {
        {"whole", whole, 3},
        {"last record cut", whole.substr(0, whole.size() - 1), 2},
        {"only a header", whole.substr(0, 4), 0},
        {"third record garbled", flipped, 2},
        {"empty", "", 0},
        {"short header", "\x40\x00", 0},
        {"zero record length", std::string("\0\0\0\0", 4) + whole.substr(4), 0},
        {"huge record length", std::string("\xFF\xFF\xFF\x7F", 4) + whole.substr(4), 0},
    };
    for (const auto& c : cases) {
        SavedAccounts a;
        a.Parse(c.bytes);
        EXPECT_EQ(a.Entries().size(), c.kept) << c.what;
    }
}

TEST(SavedAccounts, EmptyListWritesAnEmptyFileAndClearDeletesIt) {
    test::TempFolder dir;
    SavedAccounts accounts;
    // An empty list still produces a file, zero bytes long.
    ASSERT_TRUE(accounts.Write(dir / "music.pak"));
    EXPECT_TRUE(std::filesystem::exists(dir / "music.pak"));
    EXPECT_EQ(std::filesystem::file_size(dir / "music.pak"), 0u);

    accounts.PutFront(Login(9));
    accounts.Write(dir / "music.pak");
    // Clear empties the in-memory list and deletes the file, so the Load that follows returns
    // false.
    accounts.Clear(dir / "music.pak");
    EXPECT_TRUE(accounts.Entries().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "music.pak"));
    EXPECT_FALSE(accounts.Load(dir / "music.pak"));
}

TEST(SavedLogin, IsFiftySixBytesLittleEndian) {
    SavedLogin s = Login(0x01020304, "abc");
    auto image = s.Serialize();
    // The account number is stored little-endian: 0x01020304 gives 0x04 first and 0x01 at byte 3.
    EXPECT_EQ(image[0], 0x04);
    EXPECT_EQ(image[3], 0x01);
    // The password starts at byte 4, level is at 36, rememberMode at 40 and loggedIn at 52.
    EXPECT_EQ(image[4], 'a');
    EXPECT_EQ(image[36], 64);
    EXPECT_EQ(image[40], 2);
    EXPECT_EQ(image[52], 1);
    s.SetPassword(std::string(40, 'x'));
    // SetPassword keeps at most 31 characters, here 31 of the 40.
    EXPECT_EQ(s.PasswordText().size(), 31u);
    SavedLogin fresh;
    // A default SavedLogin starts profileCode and loggedIn at all ones, not at zero.
    EXPECT_EQ(fresh.profileCode, 0xFFFFFFFFu);
    EXPECT_EQ(fresh.loggedIn, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace zv
