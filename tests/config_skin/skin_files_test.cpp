// Image lists, layout rules and colours read from real files.
#include <filesystem>
#include <fstream>

#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include "config/skin/skin_colours.h"
#include "config/skin/skin_resources.h"
#include "config/skin/wnd_layout_table.h"
#include "config/skin/wnd_res_img_mgr.h"
#include "tests/support/frame_gif.h"

namespace zv {
namespace {

// Gives each test a fresh program folder with a Skin subfolder, named from the process id and a
// counter, and deletes it with everything inside on destruction.
class TempDir {
public:
    TempDir() {
        path_ = std::filesystem::temp_directory_path() /
                ("zv_skin_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(path_ / "Skin");
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    // Shared by all instances, so two TempDirs in one process get different names.
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

// ASSERT_TRUE in a void helper ends only this helper; the calling test goes on and fails later on
// the missing picture.
void WritePng(const std::filesystem::path& file, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(file.string())));
}

// Fields are path;id;left;top;right;bottom, with backslash paths under the program folder. The
// first line naming a path owns the picture; later lines for that path reuse it and are marked
// shared. A repeated id keeps its first entry. A line with four separators or a picture that does
// not load adds nothing, and a field without digits reads as 0.
TEST(ImageList, LinesWithOnePathShareThePicture) {
    TempDir dir;
    WritePng(dir.path() / "Skin" / "sheet.png", 40, 10);
    CWndResImgMgr images;
    images.SetProgramDirectory(dir.path());
    images.LoadText(
        "// sprite sheet\n"
        "\n"
        "Skin\\sheet.png;10;0;0;20;10\n"
        "Skin\\sheet.png;11;20;0;40;10\r\n"
        "Skin\\sheet.png;10;5;5;6;6\n"    // id taken: ignored
        "Skin\\sheet.png;12;0;0;20\n"     // four separators: ignored
        "Skin\\missing.png;13;0;0;1;1\n"  // no picture: dropped
        "Skin\\sheet.png;14;x;;;\n");      // numbers without digits are 0
    const CResImg* a = images.ById(10);
    const CResImg* b = images.ById(11);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->image, b->image);
    EXPECT_FALSE(a->shared);
    EXPECT_TRUE(b->shared);
    EXPECT_EQ(std::tie(a->srcLeft, a->srcTop, a->srcRight, a->srcBottom), std::make_tuple(0, 0, 20, 10));
    EXPECT_EQ(std::tie(b->srcLeft, b->srcRight, b->srcBottom), std::make_tuple(20, 40, 10));
    EXPECT_EQ(images.ById(12), nullptr);
    EXPECT_EQ(images.ById(13), nullptr);
    ASSERT_NE(images.ById(14), nullptr);
    EXPECT_EQ(images.ById(14)->srcRight, 0);
    // Lookup by path finds the owning entry, not the shared one for the same file.
    EXPECT_EQ(images.ByName(u"Skin\\sheet.png"), a);
    int id = 0;
    std::u16string name;
    EXPECT_TRUE(images.IdOf(b, id));
    EXPECT_EQ(id, 11);
    EXPECT_FALSE(images.NameOf(b, name));  // a shared entry is known by number only
    EXPECT_TRUE(images.NameOf(a, name));
}

// Entries come from a pool. The missing picture on the third line returns its entry, leaving 1 in
// the pool. Clear returns the other two, making 3, and loading one line takes one back out,
// leaving 2.
TEST(ImageList, ClearReturnsEveryEntryToThePool) {
    TempDir dir;
    WritePng(dir.path() / "Skin" / "a.png", 4, 4);
    CWndResImgMgr images;
    images.SetProgramDirectory(dir.path());
    images.LoadText("Skin\\a.png;1;0;0;4;4\nSkin\\a.png;2;0;0;2;2\nSkin\\none.png;3;0;0;1;1\n");
    EXPECT_EQ(images.PoolSize(), 1u);  // the failed line gave its entry back
    images.Clear();
    EXPECT_EQ(images.ById(1), nullptr);
    EXPECT_EQ(images.ByName(u"Skin\\a.png"), nullptr);
    EXPECT_EQ(images.PoolSize(), 3u);
    images.LoadText("Skin\\a.png;1;0;0;4;4\n");
    EXPECT_EQ(images.PoolSize(), 2u);  // reused, not new
}

TEST(ImageList, GifKeepsItsFramesAndIsDrawnWhole) {
    TempDir dir;
    // Qt has no GIF writer: a two-frame GIF89a written by hand (1 x 1 pixels).
    const unsigned char gif[] = {
        'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
        0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0,
        0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 1, 0, 0x3B};
    // The upper-case ".GIF" extension is used on purpose; the loader must still treat the file as
    // an animation.
    std::ofstream(dir.path() / "Skin" / "anim.GIF", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    CWndResImgMgr images;
    images.SetProgramDirectory(dir.path());
    // An all-zero rectangle is given, but a GIF entry is marked wholeImage and drawn whole anyway.
    images.LoadText("Skin\\anim.GIF;5;0;0;0;0\n");
    CResImg* entry = images.ById(5);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->wholeImage);
    EXPECT_EQ(entry->frameCount, 2);
    EXPECT_EQ(entry->frameIndex, 0);
    // A nonzero pixel shows the first frame really decoded rather than staying empty.
    EXPECT_NE(entry->Frame().pixel(0, 0), 0u);
    const QRgb first = entry->Frame().pixel(0, 0);
    entry->NextFrame();
    EXPECT_EQ(entry->frameIndex, 1);
    EXPECT_NE(entry->Frame().pixel(0, 0), first);
    // NextFrame wraps after the last frame, so with two frames the index goes 0, 1, 0.
    entry->NextFrame();
    EXPECT_EQ(entry->frameIndex, 0);
}

// Pictures in a damaged program folder whose decoded frames would be huge:
// each is dropped like an undecodable one, before its memory is spent.
TEST(ImageList, PicturesBeyondTheDecodingBoundsAreDropped) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"screen.gif", testing::FrameGif(4000, 4000, 3)},               // each frame 64 MB
        {"frames.gif", testing::FrameGif(2000, 2000, 10)},              // 16 MB each, 160 MB in all
        {"count.gif", testing::FrameGif(1, 1, kMaxPictureImages + 1)},  // too many frames
        {"fine.gif", testing::FrameGif(200, 100, 3)},
    };
    CWndResImgMgr images;
    images.SetProgramDirectory(dir.path());
    int id = 0;
    for (const auto& c : cases) {
        std::ofstream(dir.path() / "Skin" / c.name, std::ios::binary) << c.bytes;
        // Ids are numbered in case order, so ids 1 to 3 are the oversized GIFs and id 4 is the one
        // within bounds.
        images.LoadText("Skin\\" + std::string(c.name) + ";" + std::to_string(++id) + ";0;0;0;0\n");
    }
    EXPECT_EQ(images.ById(1), nullptr);
    EXPECT_EQ(images.ById(2), nullptr);
    EXPECT_EQ(images.ById(3), nullptr);
    ASSERT_NE(images.ById(4), nullptr);
    EXPECT_EQ(images.ById(4)->frameCount, 3);
    EXPECT_EQ(images.ById(4)->Frame().size(), QSize(200, 100));
}

TEST(ImageList, MissingListFileFails) {
    CWndResImgMgr images;
    // Load returns -1 when the list file cannot be opened.
    EXPECT_EQ(images.Load("/nonexistent/comskin.conf"), -1);
}

struct ResolveCase {
    const char* line;
    LayoutRect parent;
    LayoutRect expected;
};

// Fields are key, left, top, right, bottom, width, height. An edge letter (L, T, R, B) with an
// offset measures from that parent edge. C centres the width or height in the parent, and a zero
// right or bottom becomes left plus width or top plus height. Example: "7,C,T+5,0,0,50,20" in a
// 200 by 100 parent gives left (200-50)/2 = 75, right 125, top 5, bottom 25. In the clamped case,
// each offset is cut to kLayoutValueLimit before the parent edge is added: top = -10 - limit and
// bottom = top + limit = -10.
TEST(WndLayout, ResolvesRules) {
    const ResolveCase cases[] = {
        {"7,R-30,T+5,R-10,0,0,20", {0, 0, 200, 100}, {170, 5, 190, 25}},
        {"7,30R,T+5,R-10,0,0,20", {0, 0, 200, 100}, {30, 5, 190, 25}},  // digits first: no anchor
        {"7,C,T+5,0,0,50,20", {0, 0, 200, 100}, {75, 5, 125, 25}},
        {"7,L+4,C,0,0,10,20", {0, 0, 200, 100}, {4, 40, 14, 60}},
        {"7,L+1,B-48,R-1,B-1", {0, 0, 580, 396}, {1, 348, 579, 395}},
        {"7,R,B,0,0,3,4", {10, 20, 110, 220}, {110, 220, 113, 224}},  // an edge without "how": the edge itself
        {"7,12,13,14,15", {50, 50, 60, 60}, {12, 13, 14, 15}},          // plain values
        {"7,L+5", {10, 10, 90, 90}, {15, 0, 15, 0}},                    // missing fields are 0
        {"7,L+2147483647,T-2147483647,R+2147483647,0,0,2147483647", {0, -10, 10, 10},
         {kLayoutValueLimit, -10 - kLayoutValueLimit, 10 + kLayoutValueLimit, -10}},  // values clamped as read
    };
    for (const auto& c : cases) {
        WndLayoutTable table;
        table.LoadText(c.line);
        // The result starts at -1 so that a field the rule failed to set would show up in the
        // comparison.
        LayoutRect r{-1, -1, -1, -1};
        table.Resolve(7, 0, c.parent, r);
        EXPECT_EQ(r, c.expected) << c.line;
    }
}

// Offsets near the 32-bit limits in a damaged program folder: the rectangles'
// sizes stay computable.
TEST(WndLayout, HugeNumbersInTheSkinFolderGiveRectanglesOfComputableSize) {
    // Key 1 gives raw 32-bit extremes, key 2 gives offsets beyond 32 bits, and key 3 centres a
    // negative width and height. In every case the clamping must keep each difference within three
    // limits, so Width() and Height() equal the exact 64-bit difference.
    TempDir dir;
    std::ofstream(dir.path() / "Skin" / "wndProp.cfg")
        << "1,-2147483648,-2147483648,2147483647,2147483647\n"
           "2,L-2147483647,T-2147483647,R+2147483647,B+99999999999\n"
           "3,C,C,0,0,-2147483648,-2147483648\n";
    SkinResources skin;
    LoadSkinFiles(skin, dir.path(), "Skin");
    for (int key : {1, 2, 3}) {
        LayoutRect r;
        skin.layout.Resolve(key, 0, {0, 0, 347, 270}, r);
        // Both edges are widened before subtracting, so the check itself cannot overflow.
        const std::int64_t width = std::int64_t(r.right) - r.left, height = std::int64_t(r.bottom) - r.top;
        EXPECT_LE(std::llabs(width), 3 * kLayoutValueLimit) << key;
        EXPECT_LE(std::llabs(height), 3 * kLayoutValueLimit) << key;
        EXPECT_EQ(r.Width(), width) << key;
        EXPECT_EQ(r.Height(), height) << key;
    }
}

// The two lines containing "/" and the blank line give no rules. Key 3 gets two rules, where index
// 0 is the first line and index 1 the second; the trailing 99,99 fields are ignored. Index 2,
// index -1 and the unknown key 4 must leave r untouched.
TEST(WndLayout, KeysKeepTheirRulesInFileOrderAndUnknownOnesLeaveTheRectangle) {
    WndLayoutTable table;
    table.LoadText("/ comment\n x/ skipped too\n\n3,L+1,T+1,0,0,5,5\n3,L+2,T+2,0,0,5,5,99,99\n");
    const LayoutRect parent{0, 0, 100, 100};
    LayoutRect r;
    table.Resolve(3, 1, parent, r);
    EXPECT_EQ(r, (LayoutRect{2, 2, 7, 7}));
    const LayoutRect before{9, 9, 9, 9};
    for (auto [key, index] : {std::pair{3, 2}, {3, -1}, {4, 0}}) {
        r = before;
        table.Resolve(key, index, parent, r);
        EXPECT_EQ(r, before) << key << "/" << index;
    }
}

// A colour is hex RRGGBB stored as 0x00BBGGRR, so FF8000 becomes 0x000080FF and "12" (blue 0x12)
// becomes 0x00120000. Hex digits stop at the first non-digit, and digits beyond eight are not
// read. The first line for a key wins and extra fields are ignored. An unknown key gives 0.
// LoadText returns false when no line yields a colour, and Load returns false when the file cannot
// be opened.
TEST(SkinColoursFile, ParsesKeysAndColours) {
    SkinColours colours;
    EXPECT_TRUE(colours.LoadText("// colours\n1,FF8000\n2,#FF0000\n3,00ff00,extra\n1,000000\n4,12\r\n5,FFFFFFFFFF\n6\n"));
    EXPECT_EQ(colours.Colour(1), 0x000080FFu);  // first line for a key wins
    EXPECT_EQ(colours.Colour(2), 0u);           // "#" is not a hex digit
    EXPECT_EQ(colours.Colour(3), 0x0000FF00u);
    EXPECT_EQ(colours.Colour(4), 0x00120000u);
    EXPECT_EQ(colours.Colour(5), 0x00FFFFFFu);  // only eight digits count
    EXPECT_EQ(colours.Colour(6), 0u);           // one field: not a colour line
    EXPECT_EQ(colours.Colour(99), 0u);
    SkinColours empty;
    EXPECT_FALSE(empty.LoadText("// nothing\n\n7\n"));
    EXPECT_FALSE(empty.Load("/nonexistent/colorProp.cfg"));
}

}  // namespace
}  // namespace zv
