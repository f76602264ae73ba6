/*
 * Tests GameTable, which turns comma-separated lines into GameEntry rows. It skips lines by their
 * first two characters, and when an id repeats it keeps the first entry. The file also tests
 * GameGroupList, which loads group rows from a file and keeps them in file order.
 */
#include <gtest/gtest.h>

#include "config/tables/game_group_list.h"
#include "config/tables/game_table.h"
#include "platform/code_page.h"
#include "temp_folder.h"

namespace zv {
namespace {

TEST(GameTable, SkipsLinesByTheirFirstTwoCharacters) {
    struct Case {
        const char* line;
        bool kept;
    };
    const Case cases[] = {
        {"3,1,0,0,800,600,3,Poker,http://g/p,Play,x", true},
        {"// comment", false},
        {"/3,1,0,0,800,600,3,Poker", false},
        {"3/1,0,0,800,600,3,Poker", false},  // second character "/": skipped though not a comment
        {"", false},
        {"\r", false},
    };
    for (const auto& c : cases) {
        GameTable t;
        t.LoadText(c.line);
        EXPECT_EQ(t.Size(), c.kept ? 1u : 0u) << c.line;
    }
}

// Entries come back in id order, 10, 11, 12, not in the file's order of 12, 10, 11.
TEST(GameTable, KeepsFieldsOrderAndFirstEntryOfAnId) {
    GameTable t;
    // The second line has only six fields, and the third repeats id 12, so it is dropped.
    t.LoadText(ToCodePage(u"12,2,5,1,1024,768,7,斗地主,game.exe -x,好玩,extra\r\n"
                          u"10,2,0,2,800,600\n"
                          u"12,3,0,0,1,1,1,Dup\n"
                          u"11,1,0,0,640,480,2,Chess,http://c\n"));
    auto all = t.Entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameId, 10);
    EXPECT_EQ(all[2]->gameId, 12);
    const GameEntry* g = t.Find(12);
    EXPECT_EQ(g->groupId, 2);
    EXPECT_EQ(g->field3, 5);
    EXPECT_EQ(g->launchKind, 1);
    EXPECT_EQ(g->windowWidth, 1024);
    EXPECT_EQ(g->windowHeight, 768);
    EXPECT_EQ(g->iconNumber, 7);
    EXPECT_EQ(g->gameName, u"斗地主");
    EXPECT_EQ(g->gameAddress, u"game.exe -x");
    EXPECT_EQ(g->gameHint, u"好玩");
    EXPECT_EQ(g->field11, u"extra");
    EXPECT_EQ(t.Find(10)->gameName, u"");  // missing trailing fields stay empty
    EXPECT_EQ(t.Find(10)->iconNumber, 0);
    // Both game 10 and game 12 belong to group 2, and they also come back in id order.
    auto group2 = t.GamesOfGroup(2);
    ASSERT_EQ(group2.size(), 2u);
    EXPECT_EQ(group2[0]->gameId, 10);
}

TEST(GameGroupList, KeepsFileOrder) {
    test::TempFolder dir;
    // The first line starts with //, so it is skipped as a header. Of the two groups, the one
    // without an image number gets 0.
    ASSERT_TRUE(WriteWholeFile(dir / "gameGroup.dat", ToCodePage(u"//id,name,image\n5,棋牌,2\n1,休闲\n")));
    GameGroupList groups;
    ASSERT_TRUE(groups.Load(dir / "gameGroup.dat"));
    ASSERT_EQ(groups.Groups().size(), 2u);
    EXPECT_EQ(groups.Groups()[0].id, 5);
    EXPECT_EQ(groups.Groups()[0].name, u"棋牌");
    EXPECT_EQ(groups.Groups()[0].imageNumber, 2);
    EXPECT_EQ(groups.Groups()[1].imageNumber, 0);
    // A missing file makes Load report failure.
    EXPECT_FALSE(groups.Load(dir / "absent.dat"));
}

}  // namespace
}  // namespace zv
