// The default skin as shipped: every listed picture loads through the image
// lists, the layout rules place the login window's parts, and two pictures are
// saved for review: a contact sheet of every image and the login window
// composed from the skin alone.
#include <cstdlib>
#include <filesystem>

#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include "config/skin/skin_draw.h"
#include "config/skin/skin_resources.h"
#include "config/skin/vir_button.h"
#include "platform/test_loop.h"
#include "tests/config_skin/default_skin_folder.h"

namespace zv {
namespace {

// Writes the default skin into a fresh program folder once for the whole suite, then loads it the
// way the program does. The catalog used to write it stays in a static member, so the tests can
// compare each loaded entry with what was written. Images are cleared before the application is
// deleted.
class DefaultSkin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char arg0[] = "skin_sheet_test";
        static char* argv[] = {arg0, nullptr};
        app_ = new QGuiApplication(argc, argv);
        // The folder is removed before writing. An empty path means catalog.Write failed, and the
        // suite stops here.
        programDir_ = testing::WriteDefaultSkinProgram("skin_sheet_program", catalog_);
        ASSERT_FALSE(programDir_.empty());
        LoadSkinFiles(skin_, programDir_, "Skin");
    }
    static void TearDownTestSuite() {
        skin_.images.Clear();
        delete app_;
    }
    static std::filesystem::path Shots() { return testing::ScreenshotFolder(); }

    static inline QGuiApplication* app_ = nullptr;
    static inline std::filesystem::path programDir_;
    static inline skingen::SkinCatalog catalog_;
    static inline SkinResources skin_;
};

TEST_F(DefaultSkin, EveryListedImageLoadsWithItsRectangle) {
    const auto all = catalog_.All();
    ASSERT_FALSE(all.empty());
    // Every catalog entry must load under its id, with exactly the source rectangle the catalog
    // recorded.
    for (const auto& e : all) {
        const CResImg* img = skin_.images.ById(e.id);
        ASSERT_NE(img, nullptr) << e.id << " " << e.file;
        EXPECT_EQ(SourceRect(*img), e.rect) << e.id;
    }
    for (int id : {20005, 20006, 20015, 10000, 10003, 10100}) EXPECT_NE(skin_.images.ById(id), nullptr) << id;
    // Colours are 0x00BBGGRR, so white is 0x00FFFFFF.
    EXPECT_EQ(skin_.colours.Colour(16), 0x00FFFFFFu);
}

TEST_F(DefaultSkin, SaveContactSheet) {
    const auto all = catalog_.All();
    const auto unlisted = catalog_.Unlisted();
    const int cellW = 300, cellH = 64, columns = 4;
    // Listed entries come first, then the files windows open by name. Rows round up: 9 pictures in
    // 4 columns give (9+3)/4 = 3 rows.
    const int count = static_cast<int>(all.size() + unlisted.size());
    const int rows = (count + columns - 1) / columns;
    QImage sheet(cellW * columns, cellH * rows, QImage::Format_ARGB32);
    sheet.fill(QColor(0xDD, 0xE3, 0xEA));
    QPainter p(&sheet);
    p.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 8));
    for (int i = 0; i < count; ++i) {
        // Cell i sits in column i % 4 and row i / 4; for example, i = 5 gives the cell at x 300, y
        // 64.
        const QRect cell(i % columns * cellW, i / columns * cellH, cellW, cellH);
        // A transparency checker shows light and dark pictures alike.
        const QRect inner = cell.adjusted(2, 2, -2, -2);
        // Squares are 8 pixels, clipped to the inner rectangle. The parity of each square's column
        // plus row picks one of the two shades.
        for (int y = inner.top(); y < inner.bottom(); y += 8) {
            for (int x = inner.left(); x < inner.right(); x += 8) {
                p.fillRect(QRect(x, y, 8, 8).intersected(inner),
                           ((x - inner.left()) / 8 + (y - inner.top()) / 8) % 2 ? QColor(0x9A, 0xA6, 0xB6) : QColor(0xB4, 0xBE, 0xCB));
            }
        }
        // Listed pictures through the skin store, then the files windows open by name.
        const bool listed = i < static_cast<int>(all.size());
        const CResImg* img = listed ? skin_.images.ById(all[i].id) : nullptr;
        // An unlisted picture's index is i minus the number of listed entries.
        const QImage* file = listed ? nullptr : &unlisted[i - all.size()].second;
        const QRect src = img ? SourceRect(*img) : file->rect();
        // Fit into the cell, never enlarged.
        const double k = std::min({1.0, (cellW - 12.0) / src.width(), (cellH - 20.0) / src.height()});
        const QRect at(cell.left() + 6, cell.top() + 4, int(src.width() * k), int(src.height() * k));
        if (img) DrawResImg(p, *img, at);
        else p.drawImage(at, *file);
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(cell.adjusted(6, 0, -4, -3), Qt::AlignLeft | Qt::AlignBottom,
                   listed ? QString::number(all[i].id) + "  " + QString::fromStdString(all[i].file)
                          : QString::fromStdString(unlisted[i - all.size()].first));
    }
    // Painting must end before the image is saved, so everything drawn is in the file.
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString((Shots() / "skin_sheet.png").string())));
}

TEST_F(DefaultSkin, SaveLoginWindowComposedFromTheSkin) {
    // CVirButton needs a loop and a host window; the sink lets the window exist while ignoring
    // every message it gets.
    TestLoop loop;
    struct Sink final : IWindowProc {
        LResult OnMessage(unsigned, WParam, LParam) override { return 0; }
    } sink;
    const WindowId host = loop.CreateWindow(sink);
    const LayoutRect client{0, 0, 347, 270};
    // Rules are resolved with index 0 inside the 347 by 270 client rectangle.
    auto place = [&](int key) {
        LayoutRect r;
        skin_.layout.Resolve(key, 0, client, r);
        return r;
    };
    auto colour = [&](int key) {
        const auto c = skin_.colours.Colour(key);
        // The stored value is 0x00BBGGRR, so the lowest byte is red and bits 16 to 23 are blue.
        return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    };
    QImage window(347, 270, QImage::Format_ARGB32);
    QPainter p(&window);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The first picture is stretched over the whole window and the second over its top 100 pixels.
    DrawResImg(p, *skin_.images.ById(10000), QRect(0, 0, 347, 270));
    DrawResImg(p, *skin_.images.ById(10105), QRect(0, 0, 347, 100));
    for (int key : {10009, 10010}) {
        const LayoutRect r = place(key);
        // Key 10009 takes its place from its own rule but draws picture 10011; key 10010 draws its
        // own picture.
        DrawResImg(p, *skin_.images.ById(key + (key == 10009 ? 2 : 0)), QRect(r.left, r.top, r.Width(), r.Height()));
    }
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(colour(4));
    LayoutRect text = place(10109);
    p.drawText(QRect(text.left, text.top, text.Width(), text.Height()), Qt::AlignVCenter, QStringLiteral("10086"));
    p.setPen(colour(4));
    text = place(10110);
    p.drawText(QRect(text.left, text.top, text.Width(), text.Height()), Qt::AlignVCenter, QStringLiteral("••••••"));
    struct Spec {
        int key;
        unsigned style;
        const char16_t* caption;
        int slices;
        bool on;
    };
    // Push buttons use 4-slice strips and two-state buttons 8-slice strips; only the first
    // two-state button starts on.
    const Spec buttons[] = {{10001, VBS_PUSH, u"注册帐号", 4, false},  {10019, VBS_PUSH, u"使用QQ一键登陆", 4, false},
                            {10002, VBS_PUSH, u"游客登陆", 4, false},  {10003, VBS_PUSH, u"", 4, false},
                            {10006, VBS_TWOSTATE, u"记住密码", 8, true}, {10007, VBS_TWOSTATE, u"自动登陆", 8, false},
                            {10016, VBS_PUSH, u"", 4, false},          {10017, VBS_PUSH, u"", 4, false}};
    for (const auto& s : buttons) {
        CVirButton b(loop, host, s.key, s.style);
        b.SetRect(place(s.key));
        b.SetStripImage(skin_.images.ById(s.key), s.slices);
        // Two-state buttons draw their image to the left of the caption.
        b.SetImageAtLeft(s.style == VBS_TWOSTATE);
        b.SetOn(s.on);
        b.SetFont(font);
        // The two buttons on the banner use white for their first two text colours instead of skin
        // colours 4 and 6.
        const bool onBanner = s.key == 10001 || s.key == 10019;
        b.SetTextColours(onBanner ? Qt::white : colour(4), onBanner ? Qt::white : colour(6), colour(13));
        b.SetText(s.caption);
        b.Draw(p);
    }
    p.setPen(colour(6));
    for (auto [key, caption] : {std::pair{10004, u"清除记录"}, {10005, u"找回密码"}}) {
        const LayoutRect r = place(key);
        p.drawText(QRect(r.left, r.top, r.Width(), r.Height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdU16String(caption));
    }
    p.setPen(colour(15));
    text = place(10014);
    p.drawText(QRect(text.left, text.top, text.Width(), text.Height()), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("当前状态：连接服务器..."));
    p.end();
    EXPECT_TRUE(window.save(QString::fromStdString((Shots() / "skin_login_window.png").string())));
}

// Draws window parts from the skin alone, placed by their layout rules.
class Composer {
public:
    // Shares one host window and one 12-pixel font across every part it draws. All lookups go
    // through the loaded skin, and every ById result is dereferenced, so each id passed in must
    // exist.
    Composer(TestLoop& loop, const SkinResources& skin, QPainter& p)
        : loop_(loop), skin_(skin), p_(p), host_(loop.CreateWindow(sink_)) {
        font_.setFamily(QStringLiteral("WenQuanYi Micro Hei"));
        font_.setPixelSize(12);
    }
    QRect Place(int key, const QRect& parent, int index = 0) const {
        LayoutRect r;
        // QRect right and bottom are inclusive and LayoutRect's are exclusive, hence the +1. For
        // example, QRect(0,0,228,228) becomes {0, 0, 228, 228}.
        skin_.layout.Resolve(key, index, {parent.left(), parent.top(), parent.right() + 1, parent.bottom() + 1}, r);
        return QRect(r.left, r.top, r.Width(), r.Height());
    }
    QColor Colour(int key) const {
        const auto c = skin_.colours.Colour(key);
        return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    }
    void Picture(int id, const QRect& at) const { DrawResImg(p_, *skin_.images.ById(id), at); }
    // Left and right are the cap widths kept unscaled; the middle of the picture is stretched
    // between them.
    void Bar(int id, const QRect& at, int left, int right) const { DrawThreeSliceStretch(p_, *skin_.images.ById(id), at, left, right); }
    // A skinned button in state `state` (VBST_*), its caption drawn by the button when given.
    void Button(int id, const QRect& at, int slices, unsigned state = VBST_NORMAL, const char16_t* caption = u"",
                bool imageAtLeft = false) {
        // Every button is created two-state, so a state that includes VBST_ON shows its "on"
        // slices.
        CVirButton b(loop_, host_, id, VBS_TWOSTATE);
        b.SetRect({at.left(), at.top(), at.right() + 1, at.bottom() + 1});
        b.SetStripImage(skin_.images.ById(id), slices);
        b.SetState(state);
        b.SetImageAtLeft(imageAtLeft);
        b.SetFont(font_);
        b.SetTextColours(Colour(4), Colour(6), Colour(13));
        b.SetText(caption);
        b.Draw(p_);
    }
    // Each call copies the base font and sets its own size and weight, so calls do not affect one
    // another.
    void Text(const QRect& at, const QString& text, const QColor& colour, int px = 12, bool bold = false) const {
        QFont f = font_;
        f.setPixelSize(px);
        f.setBold(bold);
        p_.setFont(f);
        p_.setPen(colour);
        p_.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    // Members are initialised in declaration order, so sink_ exists before the constructor passes
    // it to CreateWindow for host_.
    struct Sink final : IWindowProc {
        LResult OnMessage(unsigned, WParam, LParam) override { return 0; }
    } sink_;
    TestLoop& loop_;
    const SkinResources& skin_;
    QPainter& p_;
    WindowId host_;
    QFont font_;
};

TEST_F(DefaultSkin, SaveLobbyComposedFromTheSkin) {
    TestLoop loop;
    QImage window(1000, 260, QImage::Format_ARGB32);
    window.fill(Qt::white);
    QPainter p(&window);
    p.setRenderHint(QPainter::TextAntialiasing);
    Composer c(loop, skin_, p);
    const QRect all = window.rect();
    // The top bar keeps a 260-pixel left cap and an 8-pixel right cap, and stretches the rest to
    // the placed width.
    c.Bar(11000, c.Place(11000, all), 260, 8);
    // Tabs 11020 to 11025: the first is drawn on and the third hovered.
    for (int i = 0; i < 6; ++i) c.Button(11020 + i, c.Place(11020 + i, all), 8, i == 0 ? VBST_NORMAL | VBST_ON : i == 2 ? VBST_HOVER : VBST_NORMAL);
    // 11028 is a two-state strip of 8 slices; the others have 4, and 11029 is drawn hovered.
    for (int id : {11027, 11028, 11029}) c.Button(id, c.Place(id, all), id == 11028 ? 8 : 4, id == 11029 ? VBST_HOVER : VBST_NORMAL);
    const QRect head = c.Place(11030, all);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC9, 0xD6, 0xEA));
    // The ellipse, inset by 2 pixels, lies behind the head picture so that its transparent parts
    // show a coloured disc.
    p.drawEllipse(head.adjusted(2, 2, -2, -2));
    c.Picture(11030, head);
    c.Text(c.Place(11031, all), QStringLiteral("星光小鹿(100861)"), Qt::white, 13, true);
    c.Text(c.Place(11032, all), QStringLiteral("等级：钻石VIP"), QColor(255, 255, 255, 200), 11);
    c.Button(11035, c.Place(11035, all), 4);
    c.Button(11044, c.Place(11044, all), 4);
    c.Button(11036, c.Place(11036, all), 4);
    const QRect web = c.Place(11051, all);
    p.fillRect(web, c.Colour(2));
    c.Text(web.adjusted(24, 0, 0, 0), QStringLiteral("（房间列表网页）"), c.Colour(5), 14);
    c.Bar(11040, c.Place(11040, all), 1, 1);
    c.Text(c.Place(11041, all), QStringLiteral("版本：2.6.0.18"), c.Colour(20));
    c.Button(11043, c.Place(11043, all), 4);
    // The wait window over the page, with its cancel button.
    const QRect wait = c.Place(11100, all);
    c.Picture(11050, wait);
    // The cancel button's rule is resolved inside the wait rectangle, not the whole window.
    c.Button(20006, c.Place(11101, wait), 4, VBST_NORMAL, u"取 消");
    p.end();
    EXPECT_TRUE(window.save(QString::fromStdString((Shots() / "skin_lobby.png").string())));
}

TEST_F(DefaultSkin, SaveRoomBarsComposedFromTheSkin) {
    TestLoop loop;
    QImage window(1024, 330, QImage::Format_ARGB32);
    window.fill(QColor(0xE9, 0xEE, 0xF5));
    QPainter p(&window);
    p.setRenderHint(QPainter::TextAntialiasing);
    Composer c(loop, skin_, p);
    // Two video windows: one showing a user, one empty with "上此麦". Each is
    // laid out in its own client rectangle, as a child window would be.
    for (int w = 0; w < 2; ++w) {
        const QRect video(0, 0, 228, 228);
        p.save();
        // Each video window is 228 pixels square with a 10-pixel gap, so window w starts at x = 10
        // + 238*w. restore() undoes the shift before the next window.
        p.translate(10 + w * 238, 10);
        p.fillRect(video, QColor(0x1C, 0x24, 0x33));
        // The title bar is the top 24 pixels, with 4-pixel caps.
        c.Bar(3157, QRect(video.left(), video.top(), video.width(), 24), 4, 4);
        c.Picture(3156, c.Place(33705, video));
        c.Text(c.Place(33700, video), w == 0 ? QStringLiteral("星光小鹿") : QStringLiteral("当前麦无人"), w == 0 ? Qt::white : c.Colour(14));
        if (w == 1) {
            c.Button(3707, c.Place(33707, video), 4);
        } else {
            c.Button(3124, c.Place(33701, video), 4);
            c.Text(c.Place(33704, video), QStringLiteral("36"), QColor(0xFF, 0xB2, 0x4A), 11, true);
            c.Button(3126, c.Place(33703, video), 4);
            const unsigned states[] = {VBST_NORMAL, VBST_NORMAL | VBST_ON, VBST_HOVER | VBST_ON, VBST_NORMAL, VBST_NORMAL};
            // Buttons 3800 to 3802 are 8-slice strips and 3803 to 3804 are 4-slice strips, each
            // drawn in its state from the array.
            for (int i = 0; i < 5; ++i) c.Button(3800 + i, c.Place(33800 + i, video), i < 3 ? 8 : 4, states[i]);
        }
        p.restore();
    }
    // Gift runway, small-speaker bar and the chat input bar.
    const QRect right(490, 10, 500, 230);
    c.Bar(3910, QRect(right.left(), right.top(), right.width(), 30), 36, 8);
    c.Text(QRect(right.left() + 40, right.top(), 400, 30), QStringLiteral("星光小鹿 送给 小鱼儿  99个玫瑰花"), QColor(0xFF, 0xD5, 0x80), 13, true);
    const QRect tip(right.left(), right.top() + 40, right.width(), 26);
    c.Bar(3622, tip, 6, 6);
    c.Button(3620, QRect(tip.left() + 4, tip.top() + 2, 96, 22), 4);
    // tip.right() is inclusive, so the 22-pixel button ends 4 pixels inside the tip bar.
    c.Button(3621, QRect(tip.right() - 26, tip.top() + 2, 22, 22), 8, VBST_NORMAL);
    const QRect input(right.left(), right.top() + 76, right.width(), 112);
    p.fillRect(input, Qt::white);
    c.Bar(3002, QRect(input.left(), input.top(), input.width(), 30), 4, 4);
    // Buttons 3600 to 3608 are placed by keys 33600 to 33608; the second is hovered.
    for (int i = 0; i < 9; ++i) c.Button(3600 + i, c.Place(33600 + i, input), 4, i == 1 ? VBST_HOVER : VBST_NORMAL);
    c.Button(3609, c.Place(33609, input), 8, VBST_NORMAL | VBST_ON, u"悄悄话");
    const QRect edit = c.Place(33612, input);
    c.Picture(20004, edit);
    // The text fills the edit box's upper half, 8 pixels in from its left.
    c.Text(edit.adjusted(8, 0, 0, 0).adjusted(0, 0, 0, -edit.height() / 2), QStringLiteral("大家好，今晚的歌真好听！"), c.Colour(4));
    c.Button(3610, c.Place(33610, input), 4);
    c.Button(3611, c.Place(33611, input), 4);
    c.Button(3400, QRect(right.left(), input.bottom() + 8, 84, 30), 4);
    c.Button(3401, QRect(right.left() + 92, input.bottom() + 8, 84, 30), 4);
    // The media bar along the bottom.
    const QRect bar(0, 282, 1000, 48);
    c.Bar(3060, bar, 1, 1);
    p.fillRect(c.Place(31164, bar).adjusted(3, 3, -3, -3), QColor(0xC9, 0xD6, 0xEA));
    c.Picture(3059, c.Place(31164, bar));
    c.Text(c.Place(31163, bar), QStringLiteral("星光小鹿"), c.Colour(4), 13, true);
    c.Button(3201, c.Place(31115, bar), 8, VBST_ON, u"网络延迟: 38ms", true);
    c.Button(3062, c.Place(31125, bar), 8);
    c.Button(3063, c.Place(31126, bar), 8, VBST_NORMAL | VBST_ON);
    for (int key : {31123, 31124}) {
        const QRect slider = c.Place(key, bar);
        // The 6-pixel track starts 2 above the slider's centre line. The fill covers 6/10 of the
        // track, and the 16-pixel thumb is centred on the fill's end, starting 8 pixels before it.
        const QRect track(slider.left(), slider.center().y() - 2, slider.width(), 6);
        c.Bar(20019, track, 3, 3);
        c.Bar(20020, QRect(track.left(), track.top(), track.width() * 6 / 10, 6), 3, 3);
        c.Picture(20021, QRect(track.left() + track.width() * 6 / 10 - 8, slider.top(), 16, 16));
    }
    c.Button(3061, c.Place(31122, bar), 4);
    c.Button(3313, c.Place(31130, bar), 8, VBST_NORMAL | VBST_ON);
    c.Button(3122, c.Place(31127, bar), 4, VBST_HOVER);
    p.fillRect(c.Place(31053, bar), QColor(0xEE, 0xF2, 0xF8));
    // Scroll bars from the bitmaps: cells of 16 px, columns arrow, arrow, track,
    // thumb start, middle, end, grip; the thumb hovered.
    const QImage vertical(QString::fromStdString((programDir_ / "Skin" / "scroll.bmp").string()));
    const QImage horizontal(QString::fromStdString((programDir_ / "Skin" / "scroll2.bmp").string()));
    // Both bitmaps are grids of 16-pixel cells addressed as (column, row).
    auto cell = [](int column, int row) { return QRect(column * 16, row * 16, 16, 16); };
    const int x = 1000, top = 10, bottom = 238;
    // The track stretches between the two arrows: from top+16 to bottom-16, which is 238-10-32 =
    // 196 pixels.
    p.drawImage(QRect(x, top + 16, 16, bottom - top - 32), vertical, cell(2, 0));
    p.drawImage(QRect(x, top, 16, 16), vertical, cell(0, 0));
    p.drawImage(QRect(x, bottom - 16, 16, 16), vertical, cell(1, 1));
    p.drawImage(QRect(x, 60, 16, 16), vertical, cell(3, 1));
    // The thumb's middle is stretched over 40 pixels, from 76 to 116. The grip, drawn next at 88,
    // sits on top of it.
    p.drawImage(QRect(x, 76, 16, 40), vertical, cell(4, 1));
    p.drawImage(QRect(x, 88, 16, 16), vertical, cell(6, 1));
    p.drawImage(QRect(x, 116, 16, 16), vertical, cell(5, 1));
    const int y = 250, from = 490, to = 990;
    // The horizontal track runs from 506 to 974, which is 990-490-32 = 468 pixels, between the two
    // arrow cells.
    p.drawImage(QRect(from + 16, y, to - from - 32, 16), horizontal, cell(2, 0));
    p.drawImage(QRect(from, y, 16, 16), horizontal, cell(0, 0));
    p.drawImage(QRect(to - 16, y, 16, 16), horizontal, cell(1, 0));
    p.drawImage(QRect(600, y, 16, 16), horizontal, cell(3, 0));
    // The thumb's middle is stretched over 120 pixels, from 616 to 736, where the end cell is
    // drawn.
    p.drawImage(QRect(616, y, 120, 16), horizontal, cell(4, 0));
    p.drawImage(QRect(736, y, 16, 16), horizontal, cell(5, 0));
    p.end();
    EXPECT_TRUE(window.save(QString::fromStdString((Shots() / "skin_room_bars.png").string())));
}

}  // namespace
}  // namespace zv
