// The room window's panes: pane headers and tabs, the user list, the mic
// buttons, the chat input bar, the small-speaker bar, the gift pane with its
// runway and the games panel; plus the tip icon that system lines in the
// chat views show (room/ts.png, addressed by file from HTML).
#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {
namespace {

const std::string kList = "room/roomskin.conf";

// Tabs of the panes (user list, gift groups, game groups), grouped: the "on"
// tab is white with a blue underline; the caption is drawn by the button.
QImage Tabs() {
    const int w = 80, h = 28;
    return SliceStrip(w, h, 8, [](QPainter& p, const QRectF& r, int s, bool on) {
        if (on) {
            p.fillRect(r, Qt::white);
            p.fillRect(QRectF(r.left() + 12, h - 3, w - 24, 3), s == 3 ? palette::kDisabled : palette::kBrand);
        } else if (s == 1 || s == 2) {
            p.fillRect(r, s == 1 ? QColor(0xEA, 0xF1, 0xFC) : QColor(0xDD, 0xE8, 0xF8));
        }
        p.setPen(palette::kPanelDark);
        p.drawLine(QPointF(r.right() - 0.5, 7), QPointF(r.right() - 0.5, h - 7));
    });
}

// A white icon on a disc of 16 x 16, green unless told.
QImage DiscMark(Icon icon, const QRectF& iconBox, qreal stroke, const QColor& disc = palette::kOk) {
    QImage image = NewImage(16, 16);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    PaintIcon(p, iconBox, icon, Qt::white, stroke);
    return image;
}

QImage RowBackground(bool selected) {
    QImage image = NewImage(64, 24);
    QPainter p(&image);
    p.fillRect(LogicalRect(image), selected ? QColor(0xE4, 0xEC, 0xF8) : QColor(0xF1, 0xF5, 0xFB));
    if (selected) p.fillRect(QRect(0, 0, 3, 24), palette::kBrand);
    return image;
}

QImage Chevrons() {
    QImage image = NewImage(24, 12);
    QPainter p(&image);
    Prepare(p);
    PaintIcon(p, QRectF(0, 0, 12, 12), Icon::ChevronRight, palette::kTextSoft, 1.4);
    PaintIcon(p, QRectF(12, 0, 12, 12), Icon::ChevronDown, palette::kTextSoft, 1.4);
    return image;
}

// Channel icons by the channel's icon kind 0..4: a tinted tile with a glyph.
QImage ChannelIcons() {
    const Icon icons[] = {Icon::Home, Icon::Music, Icon::Chat, Icon::Star, Icon::Heart};
    const QColor tiles[] = {palette::kBrand, palette::kViolet, palette::kOk, QColor(0xF5, 0xA6, 0x23), QColor(0xEC, 0x4E, 0x8A)};
    QImage image = NewImage(16 * 5, 16);
    QPainter p(&image);
    Prepare(p);
    for (int i = 0; i < 5; ++i) {
        const QRectF r(16 * i, 0, 16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(tiles[i]);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        PaintIcon(p, r.adjusted(2.5, 2.5, -2.5, -2.5), icons[i], Qt::white, 1.3);
    }
    return image;
}

// A pill that stays tinted while on (the whisper box); its caption is drawn by the button.
QImage PillToggle(int w, int h) {
    return SliceStrip(w, h, 8, [&](QPainter& p, const QRectF& slice, int s, bool on) {
        const QRectF r = slice.adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = on ? QColor(0xE2, 0xEC, 0xFD) : Qt::white;
        QColor border = on || s == 1 || s == 2 ? palette::kBrandLight : palette::kBorder;
        if (s == 2) fill = fill.darker(104);
        if (s == 3) border = QColor(0xE0, 0xE4, 0xEA);
        p.setPen(border);
        p.setBrush(fill);
        p.drawRoundedRect(r, h / 2.0, h / 2.0);
    });
}

QImage TipBar() {
    QImage image = NewImage(64, 26);
    QPainter p(&image);
    Prepare(p);
    FillVertical(p, QRectF(0.5, 0.5, 63, 25), QColor(0xFF, 0xF6, 0xE8), QColor(0xFF, 0xEC, 0xD2), 4);
    p.setPen(QColor(0xF6, 0xD2, 0xA4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, 63, 25), 4, 4);
    return image;
}

// Gift cells, grouped: off states, then the selected ("on") states.
QImage GiftSliceEntries() {
    return SliceStrip(56, 64, 8, [](QPainter& p, const QRectF& slice, int s, bool on) {
        const QRectF r = slice.adjusted(1.5, 1.5, -1.5, -1.5);
        if (on) {
            p.setPen(QPen(palette::kAccent, 1.5));
            p.setBrush(QColor(0xFF, 0xF3, 0xEA));
        } else if (s == 1 || s == 2) {
            p.setPen(QPen(QColor(0xF6, 0xC0, 0x9A), 1));
            p.setBrush(s == 1 ? QColor(0xFF, 0xF9, 0xF4) : QColor(0xFF, 0xF1, 0xE6));
        } else {
            return;
        }
        p.drawRoundedRect(r, 6, 6);
    });
}

// The runway behind the scrolling big-gift line: a gift badge as the left cap
// (36 px), a deep gradient strip, a rounded right cap (8 px).
QImage GiftRunway() {
    const int w = 96, h = 30;
    QImage image = NewImage(w, h);
    QPainter p(&image);
    Prepare(p);
    FillVertical(p, QRectF(0, 0, w, h), QColor(0x4B, 0x2E, 0xA8), QColor(0x2E, 0x1E, 0x78), 6);
    p.setPen(QColor(0xFF, 0xC8, 0x57, 140));
    p.drawLine(QPointF(6, 0.5), QPointF(w - 6, 0.5));
    p.setPen(Qt::NoPen);
    QLinearGradient badge(0, 0, 0, h);
    badge.setColorAt(0, QColor(0xFF, 0xB2, 0x4A));
    badge.setColorAt(1, palette::kAccent);
    p.setBrush(badge);
    p.drawEllipse(QRectF(5, 3, 24, 24));
    PaintIcon(p, QRectF(9, 7, 16, 16), Icon::Gift, Qt::white, 1.4);
    return image;
}

QImage GameCell(bool highlighted) {
    QImage image = NewImage(48, 48);
    QPainter p(&image);
    Prepare(p);
    p.setPen(highlighted ? QPen(palette::kBrandLight, 1.5) : QPen(palette::kPanelDark, 1));
    p.setBrush(highlighted ? QColor(0xEA, 0xF1, 0xFF) : palette::kPanel);
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
    return image;
}

void AddPaneImages(SkinCatalog& c) {
    c.AddWhole(kList, "room/pane_header.png", PanelBar(64, 30, Qt::white, palette::kPanel, palette::kBorder, Edge::Bottom), 3002);
    // The game groups of gameGroup.dat name their tab pictures 1 and 2: the same tabs.
    const QImage tabs = Tabs();
    c.Add(kList, "room/tabs.png", tabs, {{3003, tabs.rect()}, {1, tabs.rect()}, {2, tabs.rect()}});
    c.AddWhole(kList, "room/btn_upmic.png", LabelledButtonStrip(84, 30, ButtonKind::Accent, Icon::Mic, QStringLiteral("上 麦"), 15), 3400);
    c.AddWhole(kList, "room/btn_downmic.png",
               LabelledButtonStrip(84, 30, ButtonKind::Secondary, Icon::MicOff, QStringLiteral("下 麦"), 15), 3401);
}

void AddUserListImages(SkinCatalog& c) {
    c.AddWhole(kList, "room/list_mic.png", DiscMark(Icon::Mic, QRectF(2, 2, 12, 12), 1.3), 3501);
    // A mic holder's media marks: microphone off, camera on, camera off.
    c.AddWhole(kList, "room/list_mic_off.png", DiscMark(Icon::MicOff, QRectF(2, 2, 12, 12), 1.3, palette::kTextSoft), 3506);
    c.AddWhole(kList, "room/list_camera.png", DiscMark(Icon::Camera, QRectF(2, 2, 12, 12), 1.3), 3507);
    c.AddWhole(kList, "room/list_camera_off.png",
               DiscMark(Icon::CameraOff, QRectF(2, 2, 12, 12), 1.3, palette::kTextSoft), 3508);
    c.AddWhole(kList, "room/list_selected.png", RowBackground(true), 3502);
    c.AddWhole(kList, "room/list_hover.png", RowBackground(false), 3503);
    c.Add(kList, "room/list_chevrons.png", Chevrons(), SliceEntries(3504, 12, 12, 2));
    c.Add(kList, "room/channel_icons.png", ChannelIcons(), SliceEntries(3510, 16, 16, 5));
}

void AddChatInputImages(SkinCatalog& c) {
    // Tool buttons of the input bar, in toolbar order: font, emotions, colour
    // bars, broadcast, display filters, games, level chart, dice, clear.
    const Icon tools[] = {Icon::Font, Icon::Smile, Icon::Heart, Icon::Megaphone, Icon::Funnel,
                          Icon::Game, Icon::Crown, Icon::Dice, Icon::Trash};
    for (int i = 0; i < 9; ++i) {
        c.AddWhole(kList, "room/tool_" + std::to_string(i) + ".png", IconButtonStrip(26, 24, {.icon = tools[i]}), 3600 + i);
    }
    c.AddWhole(kList, "room/whisper.png", PillToggle(64, 22), 3609);
    c.AddWhole(kList, "room/btn_send.png", ButtonStrip(64, 28, ButtonKind::Primary, QStringLiteral("发 送")), 3610);
    c.AddWhole(kList, "room/btn_sendopt.png", LabelledButtonStrip(22, 28, ButtonKind::Primary, Icon::ChevronDown, {}), 3611);
    c.AddWhole(kList, "room/tipbar.png", TipBar(), 3622);
    c.AddWhole(kList, "room/btn_speaker_send.png",
               LabelledButtonStrip(96, 22, ButtonKind::Accent, Icon::Megaphone, QStringLiteral("发送小喇叭"), 11), 3620);
    c.AddWhole(kList, "room/btn_autoscroll.png",
               IconButtonStrip(22, 22, {.icon = Icon::ScrollDown, .toggle = true, .onIcon = Icon::Pause, .onTint = palette::kAccent}), 3621);
}

void AddGiftAndGameImages(SkinCatalog& c) {
    c.AddWhole(kList, "room/gift_cell.png", GiftSliceEntries(), 3900);
    c.AddWhole(kList, "room/btn_give.png", LabelledButtonStrip(72, 28, ButtonKind::Accent, Icon::Gift, QStringLiteral("赠 送")), 3901);
    c.AddWhole(kList, "room/gift_runway.png", GiftRunway(), 3910);
    c.AddWhole(kList, "room/game_cell.png", GameCell(false), 3320);
    c.AddWhole(kList, "room/game_cell_hot.png", GameCell(true), 3321);
}

}  // namespace

void AddRoomImages(SkinCatalog& c) {
    AddPaneImages(c);
    AddUserListImages(c);
    AddChatInputImages(c);
    AddGiftAndGameImages(c);
    AddRoomMediaImages(c);
    c.AddFile("room/ts.png", DiscMark(Icon::Info, QRectF(0, 0, 16, 16), 1.5));
}

}  // namespace zv::skingen
