// closedfriend.conf: 16-byte decimal fields, repeats and zero skipped, rewritten whole.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/files.h"
#include "room/user_list/closed_friends.h"
#include "tests/config_tables/temp_folder.h"

namespace zv::testing {
namespace {

// Builds one field exactly as the file stores it: the decimal text followed by NUL bytes up to
// kFieldSize. For example, "123" becomes three digits plus kFieldSize-3 zero bytes.
std::string Field(const char* text) {
    std::string f(ClosedFriends::kFieldSize, '\0');
    f.replace(0, std::strlen(text), text);
    return f;
}

TEST(ClosedFriends, ReadsFieldsSkippingZeroRepeatsAndATornTail) {
    test::TempFolder dir;
    const auto file = ClosedFriends::FilePath(dir.path(), 1000);
    std::filesystem::create_directories(file.parent_path());
    // The file holds five whole fields and a 3-byte tail shorter than a field. Only 123 and 456
    // are expected: "0" is skipped, the second 123 counts once, and neither "x" nor the torn "789"
    // is kept.
    std::ofstream(file, std::ios::binary) << Field("123") + Field("0") + Field("456") + Field("123") + Field("x") +
                                                 "789";
    ClosedFriends friends;
    friends.Load(file);
    EXPECT_EQ(friends.Ids(), (std::set<std::uint32_t>{123, 456}));
}

TEST(ClosedFriends, OversizedFileGivesAnEmptyList) {
    test::TempFolder dir;
    const auto file = ClosedFriends::FilePath(dir.path(), 1000);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << Field("123");
    // The file is made one field larger than kMaxFileBytes. The id added before Load shows that a
    // refused file still leaves the list empty.
    std::filesystem::resize_file(file, kMaxFileBytes + ClosedFriends::kFieldSize);
    ClosedFriends friends;
    friends.Add(5);
    friends.Load(file);
    EXPECT_TRUE(friends.Ids().empty());
}

TEST(ClosedFriends, SavesEveryIdAndReadsItBack) {
    test::TempFolder dir;
    const auto file = ClosedFriends::FilePath(dir.path(), 1000);  // folders made on saving
    EXPECT_EQ(file, dir.path() / "Users" / "1000" / "closedfriend.conf");
    ClosedFriends friends;
    // 4294967295 is the largest uint32 and takes ten digits, so it still fits in one field. Add
    // reports false for a repeat and for zero.
    EXPECT_TRUE(friends.Add(4294967295u));
    EXPECT_TRUE(friends.Add(7));
    EXPECT_FALSE(friends.Add(7));
    EXPECT_FALSE(friends.Add(0));
    ASSERT_TRUE(friends.Save(file));
    // The saved fields come out in ascending id order, 7 before 4294967295.
    EXPECT_EQ(test::ReadBytes(file), Field("7") + Field("4294967295"));
    ClosedFriends again;
    again.Add(99);
    // Load replaces the list rather than merging into it, so the 99 added first is gone. A missing
    // file also empties the list.
    again.Load(file);
    EXPECT_EQ(again.Ids(), friends.Ids());
    friends.Load(dir.path() / "missing");
    EXPECT_TRUE(friends.Ids().empty());
}

}  // namespace
}  // namespace zv::testing
