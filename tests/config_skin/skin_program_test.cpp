// The skin as the build assembles it into the program directory: every line
// of every image list loads, and the numbers the lobby and room windows ask
// for are there at the sizes their layout rules expect.
#include <filesystem>
#include <fstream>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <gtest/gtest.h>

#include "config/skin/skin_draw.h"
#include "config/skin/skin_resources.h"
#include "tests/config_skin/default_skin_folder.h"

namespace zv {
namespace {

// Loads the program skin from ZV_PROGRAM_DIR once, shared by every test in the suite. The
// QGuiApplication is created before the skin is loaded, and on teardown the images are cleared
// before the application is deleted.
class ProgramSkin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char arg0[] = "skin_program_test";
        static char* argv[] = {arg0, nullptr};
        app_ = new QGuiApplication(argc, argv);
        LoadSkinFiles(skin_, ProgramDir(), "Skin");
    }
    static void TearDownTestSuite() {
        skin_.images.Clear();
        delete app_;
    }
    // EnvPath falls back to "." when the variable is unset.
    static std::filesystem::path ProgramDir() { return testing::EnvPath("ZV_PROGRAM_DIR"); }

    static inline QGuiApplication* app_ = nullptr;
    static inline SkinResources skin_;
};

// Each list is read here independently of the loader, so every counted line must have produced an
// entry with a non-empty source rectangle, and every list must contain at least one such line.
TEST_F(ProgramSkin, EveryLineOfEveryImageListLoads) {
    for (const char* list : {"comskin.conf", "login/loginskin.conf", "lobby/lobbywndskin.conf", "room/roomskin.conf"}) {
        std::ifstream in(ProgramDir() / "Skin" / list);
        ASSERT_TRUE(in) << list;
        int lines = 0;
        for (std::string line; std::getline(in, line);) {
            // "\r" alone is the blank line of a file with CRLF endings.
            if (line.empty() || line.rfind("//", 0) == 0 || line == "\r") continue;
            ++lines;
            const auto first = line.find(';');
            ASSERT_NE(first, std::string::npos) << line;
            // std::stoi reads the digits after the first ';' and stops at the next ';'. A line
            // with no number there throws, and the test errors out.
            const int id = std::stoi(line.substr(first + 1));
            const CResImg* img = skin_.images.ById(id);
            ASSERT_NE(img, nullptr) << list << ": " << line;
            EXPECT_FALSE(SourceRect(*img).isEmpty()) << line;
        }
        EXPECT_GT(lines, 0) << list;
    }
}

struct Expected {
    int id;
    int width;  // of the whole strip: slice width x slice count
    int height;
};

// ASSERT_NE inside this helper returns from the helper only, so the rest of the table is skipped
// but the calling test continues.
void ExpectSizes(const SkinResources& skin, std::initializer_list<Expected> table) {
    for (const auto& e : table) {
        const CResImg* img = skin.images.ById(e.id);
        ASSERT_NE(img, nullptr) << e.id;
        EXPECT_EQ(SourceRect(*img).size(), QSize(e.width, e.height)) << e.id;
    }
}

TEST_F(ProgramSkin, LobbyPictures) {
    ExpectSizes(skin_, {{11000, 480, 80},  {11020, 768, 34}, {11021, 768, 34},  {11022, 768, 34}, {11023, 768, 34},
                        {11024, 768, 34},  {11025, 768, 34}, {11027, 120, 26},  {11028, 240, 26}, {11029, 120, 26},
                        {11030, 36, 36},   {11035, 72, 18},  {11036, 368, 26},  {11040, 64, 28},  {11043, 336, 22},
                        {11044, 352, 26},  {11050, 280, 132}});
}

TEST_F(ProgramSkin, RoomMediaBarAndVideoWindowPictures) {
    ExpectSizes(skin_, {{3059, 44, 44},  {3060, 64, 48},  {3061, 104, 26}, {3062, 208, 26}, {3063, 208, 26},
                        {3122, 104, 26}, {3313, 208, 26}, {3201, 144, 16}, {3156, 224, 176}, {3157, 64, 24},
                        {3124, 88, 20},  {3126, 88, 20},  {3800, 176, 20}, {3801, 176, 20}, {3802, 176, 20},
                        {3803, 88, 20},  {3804, 88, 20},  {3707, 336, 28}, {20019, 40, 6},  {20020, 40, 6},
                        {20021, 16, 16}});
}

TEST_F(ProgramSkin, RoomPanePictures) {
    ExpectSizes(skin_, {{3002, 64, 30},  {3003, 640, 28}, {1, 640, 28},    {2, 640, 28},    {3400, 336, 30},
                        {3401, 336, 30}, {3501, 16, 16},  {3502, 64, 24},  {3503, 64, 24},  {3504, 12, 12},
                        {3505, 12, 12},  {3510, 16, 16},  {3514, 16, 16},  {3609, 512, 22}, {3610, 256, 28},
                        {3611, 88, 28},  {3620, 384, 22}, {3621, 176, 22}, {3622, 64, 26},  {3900, 448, 64},
                        {3901, 288, 28}, {3910, 96, 30},  {3320, 48, 48},  {3321, 48, 48}});
    // Ids 3600 to 3608 are nine entries, each 104 by 24.
    for (int id = 3600; id <= 3608; ++id) ExpectSizes(skin_, {{id, 104, 24}});
    // Cells of one sheet share its picture.
    EXPECT_EQ(skin_.images.ById(3510)->image, skin_.images.ById(3514)->image);
    // 3512 lies in the same sheet as 3510 and 3514, and its cell must begin 32 pixels in from the
    // sheet's left edge.
    EXPECT_EQ(SourceRect(*skin_.images.ById(3512)).left(), 32);
}

TEST_F(ProgramSkin, ScrollBarBitmapsAndFilesThatHtmlNames) {
    for (const char* file : {"scroll.bmp", "scroll2.bmp"}) {
        // These bitmaps are opened directly by file name, not through the image lists, so only
        // their size is checked.
        const QImage image(QString::fromStdString((ProgramDir() / "Skin" / file).string()));
        EXPECT_EQ(image.size(), QSize(112, 64)) << file;
    }
    EXPECT_FALSE(QImage(QString::fromStdString((ProgramDir() / "Skin/room/ts.png").string())).isNull());
}

// Each case resolves one rule against the parent its window would use. Key 11200 takes index 2,
// the third rule line for that key, inside a 300 by 200 parent. Keys 31053 and 33707 are resolved
// in the media bar's and the video window's own coordinates.
TEST_F(ProgramSkin, LayoutRulesPlaceTheLobbyAndTheMediaBar) {
    const LayoutRect lobby{0, 0, 1000, 680};
    struct Case {
        int key;
        int index;
        LayoutRect parent;
        LayoutRect expected;
    };
    const Case cases[] = {
        {11029, 0, lobby, {970, 0, 1000, 26}},
        {11051, 0, lobby, {0, 80, 1000, 652}},
        {11025, 0, lobby, {502, 46, 598, 80}},
        {11100, 0, lobby, {360, 274, 640, 406}},
        {11200, 2, {0, 0, 300, 200}, {40, 116, 260, 138}},
        {31053, 0, {0, 0, 900, 48}, {570, 4, 892, 44}},
        {33707, 0, {0, 0, 228, 228}, {72, 166, 156, 194}},
    };
    for (const auto& c : cases) {
        LayoutRect r;
        skin_.layout.Resolve(c.key, c.index, c.parent, r);
        EXPECT_EQ(r, c.expected) << c.key;
    }
}

}  // namespace
}  // namespace zv
