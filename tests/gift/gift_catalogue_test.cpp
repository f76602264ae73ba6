// gift.conf: the lines that make entries, groups and lists, and those skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gift/catalogue/gift_catalogue.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// The text mixes a comment line, a blank line, a CRLF ending and malformed entries, and only ids
// 1, 3 and 6 become gifts. Id 2 has nine fields. Id 4 is spelled "Gift=" and so is skipped by
// case. Id 5 has a second equals sign.
TEST(GiftCatalogueTest, EntriesAndSkippedLines) {
    CGiftCatalogue c;
    c.LoadText(u"// comment\n"
               u"\n"
               u"gift=1;玫瑰;10;3;99;1;60;70;额外;送给你\r\n"
               u"gift=2;nine;1;2;3;4;5;6;7\n"             // nine fields
               u"gift=3;eleven;30;0;0;12;0;0;x;r;extra\n"  // eleven: the first ten count
               u"gift=1;duplicate;99;0;0;0;0;0;;\n"
               u"Gift=4;case;1;0;0;0;0;0;;\n"
               u"gift=5;two=signs;1;0;0;0;0;0;;\n"
               u"gift=6x;leading digits;12abc;0;0;0;0;0;;\n");
    // The duplicate "gift=1" adds no fourth entry, and the first line with id 1 is kept: the price
    // stays 10, not 99.
    ASSERT_EQ(c.Gifts().size(), 3u);
    const GiftEntry* rose = c.FindGift(1);
    ASSERT_TRUE(rose);
    EXPECT_EQ(rose->name, u"玫瑰");
    EXPECT_EQ(rose->price, 10);
    EXPECT_EQ(rose->effectId, 3);
    EXPECT_EQ(rose->effectMinCount, 99);
    EXPECT_EQ(rose->displayType, 1);
    EXPECT_EQ(rose->displayParam1, 60);
    EXPECT_EQ(rose->displayParam2, 70);
    EXPECT_EQ(rose->extraText, u"额外");
    EXPECT_EQ(rose->remark, u"送给你");
    EXPECT_FALSE(c.FindGift(2));
    ASSERT_TRUE(c.FindGift(3));
    // With eleven fields the remark is the tenth field, "r", and "extra" is ignored.
    EXPECT_EQ(c.FindGift(3)->remark, u"r");
    EXPECT_FALSE(c.FindGift(4));
    EXPECT_FALSE(c.FindGift(5));
    // "6x" still gives id 6 and "12abc" gives price 12, so numbers are read from their leading
    // digits.
    ASSERT_TRUE(c.FindGift(6));
    EXPECT_EQ(c.FindGift(6)->price, 12);
}

TEST(GiftCatalogueTest, GroupsAndLists) {
    CGiftCatalogue c;
    c.LoadText(u"gift=1;a;1;0;0;0;0;0;;\n"
               u"gift=2;b;1;0;0;0;0;0;;\n"
               u"group=7:1;2\n"  // before "groups" declares 7: ignored
               u"groups=热门,7;坏的;浪漫,8;重复,7\n"
               u"group=7:2;99;1\n"
               u"group=9:1\n"
               u"group=8\n"
               u"group=100:1;2;3;4;5;6;7;8;9;10;11;12\n"
               u"group=101:5;6\n"
               u"group=102:401;402\n"
               u"group=103:7\n");
    // Two groups survive: "坏的" has no number, "重复,7" repeats 7, and the "group=7" line came before
    // "groups=" declared it. Undeclared 9 gets no group, and "group=8" with no colon leaves 8
    // empty.
    ASSERT_EQ(c.Groups().size(), 2u);
    EXPECT_EQ(c.Groups()[0].name, u"热门");
    // 99 is not a catalogue gift and is dropped, and the order 2, 1 of the line is kept.
    EXPECT_EQ(c.FindGroup(7)->gifts, (std::vector<int>{2, 1}));
    EXPECT_TRUE(c.FindGroup(8)->gifts.empty());
    EXPECT_FALSE(c.FindGroup(9));
    // List 100 keeps only its first ten numbers. Lists 102 and 103 keep ids that have no gift, so
    // lists are not checked against the catalogue.
    EXPECT_EQ(c.GroupList(100), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(c.GroupList(101), (std::vector<int>{5, 6}));
    EXPECT_EQ(c.GroupList(102), (std::vector<int>{401, 402}));
    EXPECT_EQ(c.GroupList(103), (std::vector<int>{7}));
    EXPECT_TRUE(c.GroupList(104).empty());
}

TEST(GiftCatalogueTest, LongLinesComeInPieces) {
    CGiftCatalogue c;
    std::u16string remark(1100, u'x');
    c.LoadText(u"gift=1;long;1;0;0;0;0;0;;" + remark + u"\ngift=2;short;1;0;0;0;0;0;;\n");
    ASSERT_TRUE(c.FindGift(1));
    // The prefix "gift=1;long;1;0;0;0;0;0;;" is 25 characters long, so the first piece of the line
    // holds kMaxLine characters. The next line still yields gift 2.
    EXPECT_EQ(c.FindGift(1)->remark.size(), CGiftCatalogue::kMaxLine - 25);
    EXPECT_TRUE(c.FindGift(2));
}

TEST(GiftCatalogueTest, FilesAndTheDefaultCatalogue) {
    CGiftCatalogue c;
    // A missing path gives -1 and leaves the catalogue empty.
    EXPECT_EQ(c.Load("/nonexistent"), -1);
    EXPECT_TRUE(c.Gifts().empty());
    const char* source = std::getenv("ZV_SOURCE_DIR");
    ASSERT_TRUE(source);
    ASSERT_EQ(c.Load(std::filesystem::path(source) / "deploy/program/items"), 0);
    EXPECT_GE(c.Groups().size(), 5u);
    for (const GiftGroup& g : c.Groups()) EXPECT_FALSE(g.gifts.empty()) << WideToUtf8(g.name);
    // Every listed number is in the catalogue, and the special entries are there.
    for (int list = 100; list <= 103; ++list)
        for (int id : c.GroupList(list)) EXPECT_TRUE(c.FindGift(id)) << list << ": " << id;
    for (int id : {100, 250, 500, 401}) EXPECT_TRUE(c.FindGift(id)) << id;
    EXPECT_LE(c.GroupList(100).size(), 10u);
}

}  // namespace
}  // namespace zv
