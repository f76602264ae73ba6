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

class DefaultSkin : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char arg0[] = "skin_sheet_test";
        static char* argv[] = {arg0, nullptr};
        app_ = new QGuiApplication(argc, argv);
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
    for (const auto& e : all) {
        const CResImg* img = skin_.images.ById(e.id);
        ASSERT_NE(img, nullptr) << e.id << " " << e.file;
        EXPECT_EQ(SourceRect(*img), e.rect) << e.id;
    }
    for (int id : {20005, 20006, 20015, 10000, 10003, 10100}) EXPECT_NE(skin_.images.ById(id), nullptr) << id;
    EXPECT_EQ(skin_.colours.Colour(16), 0x00FFFFFFu);
}

TEST_F(DefaultSkin, SaveContactSheet) {
    const auto all = catalog_.All();
    const int cellW = 300, cellH = 64, columns = 4;
    const int rows = (static_cast<int>(all.size()) + columns - 1) / columns;
    QImage sheet(cellW * columns, cellH * rows, QImage::Format_ARGB32);
    sheet.fill(QColor(0xDD, 0xE3, 0xEA));
    QPainter p(&sheet);
    p.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 8));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QRect cell(static_cast<int>(i % columns) * cellW, static_cast<int>(i / columns) * cellH, cellW, cellH);
        // A transparency checker shows light and dark pictures alike.
        const QRect inner = cell.adjusted(2, 2, -2, -2);
        for (int y = inner.top(); y < inner.bottom(); y += 8) {
            for (int x = inner.left(); x < inner.right(); x += 8) {
                p.fillRect(QRect(x, y, 8, 8).intersected(inner),
                           ((x - inner.left()) / 8 + (y - inner.top()) / 8) % 2 ? QColor(0x9A, 0xA6, 0xB6) : QColor(0xB4, 0xBE, 0xCB));
            }
        }
        const CResImg& img = *skin_.images.ById(all[i].id);
        const QRect src = SourceRect(img);
        // Fit into the cell, never enlarged.
        const double k = std::min({1.0, (cellW - 12.0) / src.width(), (cellH - 20.0) / src.height()});
        DrawResImg(p, img, QRect(cell.left() + 6, cell.top() + 4, int(src.width() * k), int(src.height() * k)));
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(cell.adjusted(6, 0, -4, -3), Qt::AlignLeft | Qt::AlignBottom,
                   QString::number(all[i].id) + "  " + QString::fromStdString(all[i].file));
    }
    p.end();
    EXPECT_TRUE(sheet.save(QString::fromStdString((Shots() / "skin_sheet.png").string())));
}

TEST_F(DefaultSkin, SaveLoginWindowComposedFromTheSkin) {
    TestLoop loop;
    struct Sink final : IWindowProc {
        LResult OnMessage(unsigned, WParam, LParam) override { return 0; }
    } sink;
    const WindowId host = loop.CreateWindow(sink);
    const LayoutRect client{0, 0, 347, 270};
    auto place = [&](int key) {
        LayoutRect r;
        skin_.layout.Resolve(key, 0, client, r);
        return r;
    };
    auto colour = [&](int key) {
        const auto c = skin_.colours.Colour(key);
        return QColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
    };
    QImage window(347, 270, QImage::Format_ARGB32);
    QPainter p(&window);
    p.setRenderHint(QPainter::TextAntialiasing);
    DrawResImg(p, *skin_.images.ById(10000), QRect(0, 0, 347, 270));
    DrawResImg(p, *skin_.images.ById(10105), QRect(0, 0, 347, 100));
    for (int key : {10009, 10010}) {
        const LayoutRect r = place(key);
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
    const Spec buttons[] = {{10001, VBS_PUSH, u"注册帐号", 4, false},  {10019, VBS_PUSH, u"使用QQ一键登陆", 4, false},
                            {10002, VBS_PUSH, u"游客登陆", 4, false},  {10003, VBS_PUSH, u"", 4, false},
                            {10006, VBS_TWOSTATE, u"记住密码", 8, true}, {10007, VBS_TWOSTATE, u"自动登陆", 8, false},
                            {10016, VBS_PUSH, u"", 4, false},          {10017, VBS_PUSH, u"", 4, false}};
    for (const auto& s : buttons) {
        CVirButton b(loop, host, s.key, s.style);
        b.SetRect(place(s.key));
        b.SetStripImage(skin_.images.ById(s.key), s.slices);
        b.SetImageAtLeft(s.style == VBS_TWOSTATE);
        b.SetOn(s.on);
        b.SetFont(font);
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

}  // namespace
}  // namespace zv
