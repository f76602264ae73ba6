/*
 * Tests that LoadClientData fills every table of ClientData from the platform folder named in
 * GlobalConfig, and that loading again after the folder changes replaces each table instead of
 * merging the old rows with the new ones. WritePlatform builds a small platform folder on disk. It
 * writes enciphered and plain data files, a family file and saved accounts, and tags every row
 * with a number so a test can tell which folder the data came from. WriteImage adds the image
 * files through Qt.
 */
#include "config/tables/client_data.h"

#include <QImageWriter>
#include <gtest/gtest.h>

#include "config/enciphered_text_file.h"
#include "platform/code_page.h"
#include "temp_folder.h"

namespace zv {
namespace {

// Writes a square image of one colour in the given Qt format and creates any missing parent
// folders. A failed write ends this helper with the writer's error, but the calling test still
// goes on.
void WriteImage(const std::filesystem::path& p, int size, const char* format) {
    std::filesystem::create_directories(p.parent_path());
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QImageWriter writer(QString::fromStdString(p.string()), format);
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
}

// A platform folder with one of each data file, its rows tagged by `tag`.
void WritePlatform(const std::filesystem::path& platformDir, int tag) {
    const auto data = platformDir / "data";
    std::filesystem::create_directories(data);
    const std::string t = std::to_string(tag);
    ASSERT_TRUE(WriteEncipheredTextFile(data / "color.dat", "1;" + t + ";L" + t + ";;;;1;0\n"));
    ASSERT_TRUE(WriteEncipheredTextFile(data / "font.dat", "[privilege]\n0;" + t + ";p\n0\n"));
    ASSERT_TRUE(WriteEncipheredTextFile(data / "platform.dat", "platform=" + t + ";P\nshowlist=" + t + "\n"));
    ASSERT_TRUE(WriteWholeFile(data / "game.dat", t + ",1,0,0,10,10,1,G\n"));
    ASSERT_TRUE(WriteWholeFile(data / "gameGroup.dat", t + ",Group\n"));
    // The family file starts with the UTF-8 byte order mark.
    ASSERT_TRUE(WriteWholeFile(data / "family.conf", "\xEF\xBB\xBF" + t + " F" + t));
    // The saved accounts hold one login whose account number is the tag, so later checks can tell
    // the two folders apart.
    SavedAccounts accounts;
    SavedLogin login;
    login.accountNumber = static_cast<std::uint32_t>(tag);
    accounts.PutFront(login);
    ASSERT_TRUE(accounts.Write(data / "music.pak"));
}

TEST(ClientData, PlatformSwitchReplacesEveryTable) {
    test::TempFolder dir;
    WritePlatform(dir.path(), 1);
    WritePlatform(dir / "other", 2);
    WriteImage(dir / "icon.ico", 32, "ico");
    WriteImage(dir / "Skin/scroll.bmp", 12, "bmp");

    GlobalConfig config;
    // The first load finds the tag 1 rows written into dir itself, so the program paths built here
    // resolve the platform directory to dir.
    SetProgramPaths(config, dir / "zorvik");
    ClientData data;
    LoadClientData(data, config);
    EXPECT_NE(data.levels.Find(1), nullptr);
    EXPECT_NE(data.privileges.Find(1), nullptr);
    EXPECT_EQ(data.platforms.ShownIds(), std::vector<int>{1});
    EXPECT_NE(data.games.Find(1), nullptr);
    EXPECT_EQ(data.gameGroups.Groups().size(), 1u);
    EXPECT_EQ(data.families.Name(1), "F1");
    EXPECT_NE(data.savedAccounts.Find(1), nullptr);
    // icon.ico was written at 32 pixels, yet the icons come out at 16 and 48. The loader therefore
    // gives these fixed sizes whatever size the file holds.
    EXPECT_EQ(data.icons.small.size(), QSize(16, 16));
    EXPECT_EQ(data.icons.large.size(), QSize(48, 48));
    EXPECT_EQ(data.scrollBars.scroll.size(), QSize(12, 12));
    EXPECT_EQ(data.scrollBars.scroll2.size(), QSize(12, 12));  // scroll2.bmp missing: scroll.bmp serves

    // This reloads into the same ClientData, and none of the tag 1 rows may survive.
    config.platformDirectory = dir / "other";
    LoadClientData(data, config);
    EXPECT_EQ(data.levels.Find(1), nullptr);
    EXPECT_NE(data.levels.Find(2), nullptr);
    EXPECT_EQ(data.privileges.Find(1), nullptr);
    EXPECT_EQ(data.platforms.ShownIds(), std::vector<int>{2});
    EXPECT_EQ(data.games.Size(), 1u);
    EXPECT_EQ(data.gameGroups.Groups().size(), 1u);
    // The family file in other only defines id 2, so id 1 now reads as empty.
    EXPECT_EQ(data.families.Name(1), "");
    EXPECT_EQ(data.savedAccounts.AccountNumbers(), std::vector<std::uint32_t>{2});
    EXPECT_TRUE(data.icons.small.isNull());  // the new platform folder has no icon
}

// When the program folder is missing, loading still completes and every table stays empty.
TEST(ClientData, MissingFolderLeavesEverythingEmpty) {
    test::TempFolder dir;
    GlobalConfig config;
    SetProgramPaths(config, dir / "nowhere/zorvik");
    ClientData data;
    LoadClientData(data, config);
    EXPECT_EQ(data.levels.Size(), 0u);
    EXPECT_EQ(data.privileges.Size(), 0u);
    EXPECT_TRUE(data.savedAccounts.Entries().empty());
    EXPECT_TRUE(data.icons.large.isNull());
}

}  // namespace
}  // namespace zv
