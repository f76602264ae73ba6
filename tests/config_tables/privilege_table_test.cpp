/*
 * Exercises how PrivilegeTable parses [privilege] blocks. Each block opens with a head line of
 * kind, id and label. A kind 0 block collects a flat list of ranks. A kind 1 block collects lines
 * of the form rank:rank-list until the next block starts. A malformed head drops its whole block,
 * and Find looks entries up by id.
 */
#include "config/tables/privilege_table.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using Ranks = std::vector<std::int32_t>;

TEST(PrivilegeTable, RankListsAcceptDecimalAndHex) {
    PrivilegeTable table;
    table.LoadText("// ranks that chat\n[privilege]\n0;0;聊天\n0;64;0x20;-1;\n[privilege]\n0;0x10;上公麦\n64;288\n");
    const auto* chat = table.Find(0);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->kind, PrivilegeEntry::kRankList);
    // Both rank lines of the block join one list in file order, with 0x20 read as 32; the second
    // [privilege] block is a separate entry, id 0x10 = 16.
    EXPECT_EQ(chat->ranks, (Ranks{0, 64, 32, -1}));  // the trailing ";" adds nothing
    EXPECT_TRUE(chat->AllowsRank(12345));             // -1 allows everyone
    const auto* mic = table.Find(16);
    ASSERT_NE(mic, nullptr);
    EXPECT_EQ(mic->ranks, (Ranks{64, 288}));
    EXPECT_FALSE(mic->AllowsRank(0));
}

TEST(PrivilegeTable, PairBlockEndsAtTheNextBlock) {
    PrivilegeTable table;
    table.LoadText(
        "[privilege]\n1;108;踢人\n800:288;32;0\nno colon here\n288:0\n800:64\n"
        "[privilege]\n1;107;禁言\n1056:-1\n");
    const auto* kick = table.Find(108);
    ASSERT_NE(kick, nullptr);
    EXPECT_EQ(kick->pairs.size(), 2u);
    EXPECT_EQ(kick->pairs.at(800), (Ranks{288, 32, 0, 64}));
    EXPECT_TRUE(kick->AllowsPair(288, 0));
    EXPECT_FALSE(kick->AllowsPair(288, 32));
    // 1056:-1 comes after the next block's head, so it belongs to id 107 and not to 108.
    EXPECT_FALSE(kick->AllowsPair(1056, 0));
    const auto* mute = table.Find(107);
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->pairs.at(1056), (Ranks{-1}));  // stored unchanged
    EXPECT_TRUE(mute->AllowsPair(1056, 99999));
}

TEST(PrivilegeTable, BadHeadsDropTheirWholeBlock) {
    PrivilegeTable table;
    table.LoadText(
        "[privilege]\n0;5;看私麦\n800\n"
        "[privilege]\n0;5;重复\n0;32\n"         // duplicate id
        "[privilege]\n2;6;未知类\n0\n"          // unknown kind
        "[privilege]\n0;7\n0\n"                 // two fields
        "[privilege]\n1;100;抱麦\n800:0\n");
    // Only ids 5 and 100 survive: the second id 5 block is a duplicate, kind 2 is unknown and 0;7
    // has too few fields. Each of these is dropped along with its own rank lines.
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Find(5)->ranks, (Ranks{800}));
    EXPECT_EQ(table.Find(6), nullptr);
    EXPECT_EQ(table.Find(7), nullptr);
    EXPECT_TRUE(table.Find(100)->AllowsPair(800, 0));
    EXPECT_EQ(table.Find(70000), nullptr);
}

}  // namespace
}  // namespace zv
