// The lobby (lobbywndskin.conf): header with logo and title, page tabs with
// their captions in the pictures, window buttons, the user's avatar frame and
// menu button, "返回房间" / "开通VIP" / "网络选择", status bar and the wait
// window shown while a room is being entered. Picture N serves lobby control
// 1000 + (N - 11000).
#include <QFontMetricsF>
#include <QPainterPath>

#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {
namespace {

const std::string kList = "lobby/lobbywndskin.conf";
constexpr int kHeaderW = 480, kHeaderH = 80;
constexpr int kTabW = 96, kTabH = 34;

// Drawn as three slices: the logo and title sit in the left cap (260 px), the
// plain gradient column stretches, the right cap is 8 px. The page tabs stand
// on its lower edge (y 46..80).
QImage Header() {
    QImage image = NewImage(kHeaderW, kHeaderH);
    QPainter p(&image);
    Prepare(p);
    FillVertical(p, QRectF(0, 0, kHeaderW, kHeaderH), palette::kBrandLight, palette::kBrand);
    // The violet of the login banner fades out inside the left cap.
    QLinearGradient tint(0, 0, 260, 0);
    tint.setColorAt(0, QColor(0x6C, 0x4B, 0xE6, 150));
    tint.setColorAt(1, QColor(0x6C, 0x4B, 0xE6, 0));
    p.fillRect(QRectF(0, 0, 260, kHeaderH), tint);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPointF(230, 4), 46, 46);
    p.drawEllipse(QPointF(40, 84), 70, 34);
    PaintLogo(p, QRectF(14, 9, 28, 28));
    p.setPen(Qt::white);
    p.setFont(SkinFont(18, true));
    p.drawText(QRectF(50, 8, 140, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zorvik娱乐"));
    p.setPen(QColor(255, 255, 255, 190));
    p.setFont(SkinFont(11));
    p.drawText(QRectF(146, 14, 110, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("视频互动 · 精彩无限"));
    return image;
}

// Page tabs on the header's lower edge, grouped: white captions off, a white
// tab with blue text when on.
QImage PageTab(Icon icon, const QString& caption) {
    const QFont font = SkinFont(13, true);
    const qreal textW = QFontMetricsF(font).horizontalAdvance(caption);
    return SliceStrip(kTabW, kTabH, 8, [&](QPainter& p, const QRectF& r, int s, bool on) {
        QPainterPath tab;
        tab.addRoundedRect(r.adjusted(2, 2, -2, 8), 6, 6);  // rounded top: the bottom runs off the picture
        if (on) p.fillPath(tab, s == 3 ? QColor(0xE8, 0xEE, 0xF7) : QColor(Qt::white));
        else if (s == 1 || s == 2) p.fillPath(tab, QColor(255, 255, 255, s == 1 ? 40 : 24));
        QColor ink = on ? palette::kBrand : QColor(255, 255, 255, 235);
        if (s == 3) ink = on ? palette::kDisabled : QColor(255, 255, 255, 110);
        const qreal left = r.center().x() - (16 + 5 + textW) / 2;
        const qreal dy = s == 2 ? 1 : 0;
        PaintIcon(p, QRectF(left, r.center().y() - 7 + dy, 16, 16), icon, ink, 1.5);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QRectF(left + 21, r.top() + 1 + dy, textW + 2, kTabH), Qt::AlignLeft | Qt::AlignVCenter, caption);
    });
}

// A ring drawn over the round head picture.
QImage AvatarFrame() {
    QImage image = NewImage(36, 36);
    QPainter p(&image);
    Prepare(p);
    p.setPen(QPen(QColor(255, 255, 255, 235), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(1, 1, 34, 34));
    return image;
}

// The wait window's face: a spinner arc and the notice; the cancel button
// (picture 20006, layout key 11101) sits below the text.
QImage WaitWindow() {
    const int w = 280, h = 132;
    QImage image = NewImage(w, h);
    QPainter p(&image);
    Prepare(p);
    p.setPen(QColor(0x9F, 0xB3, 0xCF));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
    p.setPen(QPen(palette::kPanelDark, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(44, 46), 16, 16);
    p.setPen(QPen(palette::kBrand, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(28, 30, 32, 32), 90 * 16, -110 * 16);
    p.setPen(palette::kText);
    p.setFont(SkinFont(14, true));
    p.drawText(QRectF(76, 26, w - 90, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("正在进入房间"));
    p.setPen(palette::kTextSoft);
    p.setFont(SkinFont(12));
    p.drawText(QRectF(76, 48, w - 90, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("正在连接服务器，请稍候…"));
    return image;
}

}  // namespace

void AddLobbyImages(SkinCatalog& c) {
    c.AddWhole(kList, "lobby/header.png", Header(), 11000);
    struct Tab {
        int id;
        Icon icon;
        const char16_t* caption;
    };
    const Tab tabs[] = {{11020, Icon::Home, u"房间列表"}, {11021, Icon::Bank, u"在线充值"}, {11022, Icon::User, u"会员中心"},
                        {11023, Icon::Crown, u"排行榜"},   {11024, Icon::Star, u"我的空间"}, {11025, Icon::Globe, u"代理中心"}};
    for (const auto& t : tabs) {
        c.AddWhole(kList, "lobby/tab_" + std::to_string(t.id - 11020) + ".png", PageTab(t.icon, QString::fromStdU16String(t.caption)), t.id);
    }
    c.AddWhole(kList, "lobby/btn_min.png", GlyphStrip(30, 26, Glyph::Minimise, true), 11027);
    // Two-state: maximise, and "restore" while maximised.
    c.AddWhole(kList, "lobby/btn_max.png",
               JoinStrips(GlyphStrip(30, 26, Glyph::Maximise, true), GlyphStrip(30, 26, Glyph::Restore, true)), 11028);
    c.AddWhole(kList, "lobby/btn_close.png", GlyphStrip(30, 26, Glyph::Close, true), 11029);
    c.AddWhole(kList, "lobby/avatar_frame.png", AvatarFrame(), 11030);
    c.AddWhole(kList, "lobby/btn_usermenu.png", IconButtonStrip(18, 18, {.icon = Icon::ChevronDown, .surface = Surface::Dark}), 11035);
    c.AddWhole(kList, "lobby/btn_backroom.png",
               LabelledButtonStrip(92, 26, ButtonKind::Ghost, Icon::Door, QStringLiteral("返回房间"), 13), 11036);
    c.AddWhole(kList, "lobby/status.png", PanelBar(64, 28, palette::kPanel, palette::kPanel, palette::kBorder, Edge::Top), 11040);
    c.AddWhole(kList, "lobby/btn_netline.png",
               LabelledButtonStrip(84, 22, ButtonKind::Secondary, Icon::Signal, QStringLiteral("网络选择"), 11), 11043);
    c.AddWhole(kList, "lobby/btn_vip.png", LabelledButtonStrip(88, 26, ButtonKind::Accent, Icon::Crown, QStringLiteral("开通VIP"), 13), 11044);
    c.AddWhole(kList, "lobby/wait.png", WaitWindow(), 11050);
}

}  // namespace zv::skingen
