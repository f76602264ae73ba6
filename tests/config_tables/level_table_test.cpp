/*
 * Tests LevelTable, which reads semicolon-separated rows from an enciphered color.dat. The first
 * field decides whether the id is read as decimal or hexadecimal, and a row needs exactly eight
 * fields. When an id repeats, the first row wins. Icons named in a row are loaded from a Head
 * folder, and only images that load are kept.
 */
#include "config/tables/level_table.h"

#include <gtest/gtest.h>

#include "config/enciphered_text_file.h"
#include "platform/code_page.h"
#include "temp_folder.h"

namespace zv {
namespace {

struct RowCase {
    const char* line;
    bool added;
    std::int32_t id;
};

TEST(LevelTable, RowsNeedExactlyEightFields) {
    // A first field of 1 reads the id in decimal, and any other value reads it as hex. So FFFFFF35
    // wraps to -203 as a 32-bit value, and -CA gives -202.
    const RowCase cases[] = {
        {"1;-202;副房主;a.png;b.png;;300;0", true, -202},
        {"0;FFFFFF35;房主;a.png;b.png;;400;0", true, -203},  // hexadecimal id
        {"2;20;临时管理;;;;;", true, 0x20},                  // any format other than 1 is hex
        {"0;-CA;副房主;;;;;", true, -202},                    // signed hex, not the guest row 0
        {"1;64;VIP;a.png;b.png;欢迎;10", false, 64},          // seven fields
        {"1;64;VIP;a.png;b.png;欢迎;10;0;x", false, 64},      // nine fields
        {"//1;64;VIP;a.png;b.png;欢迎;10;0", false, 64},      // comment
        {"1;288;管理员;a.png;b.png;;500;0\r", true, 288},     // CR LF line end
    };
    for (const auto& c : cases) {
        LevelTable table;
        // Each line is converted to the code page before parsing, as the table expects its text in
        // that encoding.
        table.LoadText(ToCodePage(Utf8ToWide(c.line)), {});
        EXPECT_EQ(table.Find(c.id) != nullptr, c.added) << c.line;
        EXPECT_EQ(table.Size(), c.added ? 1u : 0u) << c.line;
    }
}

TEST(LevelTable, KeepsFieldsAndFirstRowOfAnId) {
    LevelTable table;
    table.LoadText(ToCodePage(u"1;1552;至尊VIP;z1.png;z2.png;尊贵的;1200;-7\n"
                              u"1;1552;重复;x.png;y.png;;1;1\n"),
                   {});
    const LevelRow* row = table.Find(1552);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->name, u"至尊VIP");
    EXPECT_EQ(row->icon1, u"z1.png");
    EXPECT_EQ(row->icon2, u"z2.png");
    EXPECT_EQ(row->announceText, u"尊贵的");
    EXPECT_EQ(row->sortWeight, 1200);
    EXPECT_EQ(row->extra, -7);
    EXPECT_EQ(table.Size(), 1u);
}

TEST(LevelTable, IconMapsHoldOnlyLoadedImages) {
    test::TempFolder dir;
    std::filesystem::create_directories(dir / "Head/lv");
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "Head/lv/gold.png").string())));
    // The icon name uses a backslash, yet it must resolve to Head/lv/gold.png under the given
    // folder.
    ASSERT_TRUE(WriteEncipheredTextFile(dir / "color.dat",
                                        "1;64;VIP;lv\\gold.png;missing.png;;10;0\n1;0;游客;;;;0;0\n"));

    LevelTable table;
    ASSERT_TRUE(table.Load(dir / "color.dat", dir / "Head"));
    ASSERT_NE(table.Icon1(64), nullptr);
    EXPECT_EQ(table.Icon1(64)->size(), QSize(16, 16));
    EXPECT_EQ(table.Icon2(64), nullptr);  // fails to load: nothing added
    EXPECT_EQ(table.Icon1(0), nullptr);   // empty name
    EXPECT_NE(table.Find(0), nullptr);

    // Clear empties the rows and the icon maps together.
    table.Clear();
    EXPECT_EQ(table.Find(64), nullptr);
    EXPECT_EQ(table.Icon1(64), nullptr);
}

TEST(LevelTable, DamagedFileLeavesTableEmpty) {
    test::TempFolder dir;
    // A single extra byte after a valid enciphered image is enough to reject the whole file.
    std::string image = EncipherTextFile("1;64;VIP;;;;10;0\n");
    ASSERT_TRUE(WriteWholeFile(dir / "color.dat", image + "x"));
    LevelTable table;
    EXPECT_FALSE(table.Load(dir / "color.dat", dir.path()));
    // A missing file also fails, and the table stays empty.
    EXPECT_FALSE(table.Load(dir / "absent.dat", dir.path()));
    EXPECT_EQ(table.Size(), 0u);
}

}  // namespace
}  // namespace zv
