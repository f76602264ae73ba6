// The default deployment's data as the build assembles it: every table loads,
// every icon the level table names exists, and a contact sheet of the Head
// pictures is saved for a look (default_head_icons.png in the build tree).
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

#include <set>

#include "config/tables/client_data.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// Gives the folder of the assembled deployment, taken from ZV_PROGRAM_DIR, or the working
// directory when that variable is unset.
std::filesystem::path ProgramDir() {
    const char* dir = std::getenv("ZV_PROGRAM_DIR");
    return dir ? dir : ".";
}

// SetUp runs before each test, so every test gets freshly loaded default data from the
// deployment's program paths.
class DefaultData : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramPaths(config_, ProgramDir() / "zorvik");
        LoadClientData(data_, config_);
    }
    GlobalConfig config_;
    ClientData data_;
};

TEST_F(DefaultData, TablesLoadWithTheRowsTheRoomNeeds) {
    // Each level id listed here must have a row, and a failure names the missing id.
    for (int id : {0, 64, 272, 528, 784, 1040, 1296, 1552, 1808, 32, 288, 544, 800, 1056, 1312, 320, 1088, 2368,
                   -202, -203, -204, -205, -206, -301, -310, -400, -408})
        EXPECT_NE(data_.levels.Find(id), nullptr) << id;
    // Every row that names an icon must have had that image load from the deployment.
    for (const auto& [id, row] : data_.levels.Rows()) {
        if (!row.icon1.empty()) EXPECT_NE(data_.levels.Icon1(id), nullptr) << id;
        if (!row.icon2.empty()) EXPECT_NE(data_.levels.Icon2(id), nullptr) << id;
    }
    const auto* chat = data_.privileges.Find(0);
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->AllowsRank(0));  // guests chat
    EXPECT_FALSE(data_.privileges.Find(17)->AllowsRank(64));
    EXPECT_TRUE(data_.privileges.Find(17)->AllowsRank(272));           // VIPs take mics
    // AllowsRank checks a single rank, while AllowsPair checks an acting rank against a target
    // rank. The three checks of privilege 108 show the same privilege granted or refused depending
    // on the target.
    EXPECT_TRUE(data_.privileges.Find(108)->AllowsPair(1088, 0));       // managers kick
    EXPECT_TRUE(data_.privileges.Find(107)->AllowsPair(1088, 64));      // and mute
    EXPECT_FALSE(data_.privileges.Find(108)->AllowsPair(1088, -203));   // but not the owner
    EXPECT_TRUE(data_.privileges.Find(22)->AllowsRank(-203));           // owners manage
    EXPECT_TRUE(data_.privileges.Find(108)->AllowsPair(1312, 800));
    EXPECT_EQ(data_.platforms.ShownIds().size(), 3u);
    EXPECT_EQ(data_.platforms.Name(1), u"Zorvik娱乐");
    EXPECT_EQ(data_.games.Find(101)->gameName, u"欢乐斗地主");
    EXPECT_EQ(data_.gameGroups.Groups().size(), 2u);
    // Family names are stored in the code page, so the expected name is converted the same way.
    EXPECT_EQ(data_.families.Name(1), ToCodePage(u"星光家族"));
    EXPECT_EQ(data_.icons.small.size(), QSize(16, 16));
    EXPECT_EQ(data_.icons.large.size(), QSize(48, 48));
}

TEST_F(DefaultData, EveryLoginEntryIsFilledAndServedByTheReferenceServers) {
    // An empty entry costs a failed attempt and a retry delay on every login.
    ScriptedDialogs dialogs;
    ASSERT_TRUE(LoadGlobalConfig(config_, "globalconf.ini", dialogs));
    // A port counts as served when its number appears anywhere in the development server's JSON
    // settings. This is a plain text search.
    const auto settings = ReadWholeFile(std::filesystem::path(std::getenv("ZV_SOURCE_DIR")) / "devserver/config/devserver.json");
    ASSERT_TRUE(settings);
    const std::string json(settings->begin(), settings->end());
    for (const ServerAddress& entry : config_.loginServers) {
        // EXPECT_STREQ compares the contents of C strings, so host is compared as text, not as a
        // pointer.
        EXPECT_STREQ(entry.host, "127.0.0.1");
        EXPECT_NE(json.find(std::to_string(entry.port)), std::string::npos) << entry.port << " is not served";
    }
    // Two per network line: entries 0 and 2 Telecom, 1 and 3 Netcom.
    EXPECT_NE(config_.loginServers[0].port, config_.loginServers[2].port);
    EXPECT_NE(config_.loginServers[1].port, config_.loginServers[3].port);
}

TEST_F(DefaultData, ProgramIconHoldsEverySizeAndTheDesktopFindsIt) {
    // Reads every image stored in the deployed icon file. Each one must decode and be square.
    QImageReader reader(QString::fromStdString((ProgramDir() / "icon.ico").string()));
    std::set<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(image.width(), image.height());
        sizes.insert(image.width());
    }
    // The set comparison is exact, so the file must hold exactly these seven sizes and no others.
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 64, 128, 256}));
    // The desktop entry names the themed icon installed beside it.
    const auto entry = ReadWholeFile(std::filesystem::path(std::getenv("ZV_SOURCE_DIR")) / "deploy/zorvik.desktop");
    ASSERT_TRUE(entry);
    // The newlines on both sides make the line stand alone, so a longer value such as
    // Icon=zorvik-x would not match.
    EXPECT_NE(std::string(entry->begin(), entry->end()).find("\nIcon=zorvik\n"), std::string::npos);
    // Each size found in the icon file also needs a PNG in the hicolor theme tree, in a folder
    // named like 48x48.
    for (int size : sizes)
        EXPECT_TRUE(std::filesystem::exists(ProgramDir() / "icons/hicolor" / (std::to_string(size) + "x" +
                    std::to_string(size)) / "apps/zorvik.png")) << size;
}

TEST_F(DefaultData, ContactSheetOfHeadPictures) {
    // Painting text needs a QGuiApplication. Making it static creates it once and keeps it,
    // together with argc and argv, for the rest of the process.
    static int argc = 1;
    static char name[] = "default_data_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);

    constexpr int kCell = 150, kRowH = 34, kCols = 5, kScale = 2;
    const auto& rows = data_.levels.Rows();
    // Divides rounding up: 27 rows over 5 columns gives 6 lines.
    const int lines = static_cast<int>((rows.size() + kCols - 1) / kCols);
    // Adds 20 pixels of margin across and 90 down: rows start at y 70, below the program icons,
    // and 20 pixels are left at the bottom.
    QImage sheet(kCols * kCell + 20, lines * kRowH + 90, QImage::Format_ARGB32);
    sheet.fill(QColor("#FAFAFA"));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font("WenQuanYi Micro Hei");
    font.setPixelSize(12);
    p.setFont(font);
    p.drawImage(QRect(10, 8, 48, 48), data_.icons.large);
    p.drawImage(QRect(64, 24, 16, 16), data_.icons.small);
    p.drawText(92, 36, "icon.ico 48 / 16");
    int i = 0;
    for (const auto& [id, row] : rows) {
        const int x = 10 + (i % kCols) * kCell, y = 70 + (i / kCols) * kRowH;
        // Icons are drawn at twice their 16-pixel size, and a missing icon leaves its slot blank.
        if (auto* a = data_.levels.Icon1(id)) p.drawImage(QRect(x, y, 16 * kScale, 16 * kScale), *a);
        if (auto* b = data_.levels.Icon2(id)) p.drawImage(QRect(x + 34, y, 16 * kScale, 16 * kScale), *b);
        p.drawText(x + 70, y + 20, QString::fromStdU16String(row.name));
        ++i;
    }
    p.end();
    // The sheet is saved under ZV_BINARY_DIR when that is set, otherwise under the working
    // directory.
    const auto out = std::filesystem::path(std::getenv("ZV_BINARY_DIR") ? std::getenv("ZV_BINARY_DIR") : ".") /
                     "screenshots/default_head_icons.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(sheet.save(QString::fromStdString(out.string())));
}

}  // namespace
}  // namespace zv
