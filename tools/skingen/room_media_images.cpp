// The room's media bar (head frame, sound and room buttons, network
// indicator) and its video windows (placeholder, title bar, toolbar).
#include <QPainterPath>

#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {
namespace {

// The same room image list that room_images.cpp fills, so the ids added here land in one file
// beside those.
const std::string kList = "room/roomskin.conf";
// Media-bar buttons are square.
constexpr int kToolSide = 26;               // media-bar buttons
// Also sizes the close-glyph strip, so every button in the video toolbar shares one cell size.
constexpr int kVideoToolW = 22, kVideoToolH = 20;  // video-window toolbar buttons
// Shared bottom colour of the video card's background and the title bar's gradient, so the two
// meet without a seam.
const QColor kVideoDark{0x1C, 0x24, 0x33};

// A faint shadow 1 px lower sits under the frame, peeking out along its bottom.
QImage HeadFrame() {
    QImage image = NewImage(44, 44);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x10, 0x30, 0x60, 30));
    p.drawRoundedRect(QRectF(1, 2, 42, 42), 8, 8);
    // A ring only: the head picture shows through the middle.
    QPainterPath ring;
    ring.addRoundedRect(QRectF(1, 1, 42, 41), 8, 8);
    // The inner rounded rect cuts a hole in the outer one under the path's default odd-even fill.
    // The ring is about 2 px wide, with the hole running from (3, 3) to (41, 40).
    ring.addRoundedRect(QRectF(3, 3, 38, 37), 6, 6);
    QLinearGradient g(0, 0, 44, 44);
    g.setColorAt(0, palette::kBrandLight);
    g.setColorAt(1, palette::kViolet);
    p.fillPath(ring, g);
    return image;
}

// Signal bars: slice 0 no measurement yet, then the latency bands the
// indicator is set to (state 2: 200 ms or more, 4: above 100, 8: above 60,
// 16: good); slices 5..7 repeat "good".
QImage NetworkIndicator() {
    const int w = 18, h = 16;
    const QColor colours[] = {palette::kDisabled, palette::kDanger, palette::kAccent, QColor(0xE0, 0xB0, 0x10), palette::kOk};
    QImage image = NewImage(w * 8, h);
    QPainter p(&image);
    Prepare(p);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 8; ++i) {
        // Slice i lights its first min(i, 4) bars in that band's colour. Slice 0 lights none,
        // slice 2 lights two in the accent colour, and slices 4..7 light all four in green; unlit
        // bars stay grey.
        const int band = std::min(i, 4);
        for (int bar = 0; bar < 4; ++bar) {
            // The bars are 4, 7.5, 11 and 14.5 px tall, 3 px wide and 4 px apart, all standing on
            // y = 15. The tallest reaches y = 0.5.
            const qreal barH = 4 + bar * 3.5;
            p.setBrush(bar < band ? colours[band] : QColor(0xD5, 0xDC, 0xE6));
            p.drawRoundedRect(QRectF(w * i + 2 + bar * 4, h - 1 - barH, 3, barH), 1, 1);
        }
    }
    return image;
}

// The picture pane's card without pictures: an icon in a soft ring over a caption.
QImage VideoCard(Icon icon, const QString& caption) {
    const int w = 224, h = 176;
    QImage image = NewImage(w, h);
    QPainter p(&image);
    Prepare(p);
    // The glow is centred a little above the middle, with a radius of 0.7 of the width, so the
    // corners fade to kVideoDark.
    QRadialGradient g(QPointF(w / 2.0, h * 0.42), w * 0.7);
    g.setColorAt(0, QColor(0x2C, 0x38, 0x4E));
    g.setColorAt(1, kVideoDark);
    p.fillRect(LogicalRect(image), g);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 16));
    // The disc and the 40 px icon box (52 + 20 = 72) share the centre (w / 2, 72); the caption
    // sits below at y 116.
    p.drawEllipse(QPointF(w / 2.0, 72), 34, 34);
    PaintIcon(p, QRectF(w / 2.0 - 20, 52, 40, 40), icon, QColor(0x9A, 0xA8, 0xBA), 1.4);
    p.setFont(SkinFont(13));
    p.setPen(QColor(0x9A, 0xA8, 0xBA));
    p.drawText(QRectF(0, 116, w, 20), Qt::AlignCenter, caption);
    return image;
}

QImage VideoTitleBar() {
    QImage image = NewImage(64, 24);
    QPainter p(&image);
    Prepare(p);
    // The fill is 28 px tall in a 24 px image, so its lower rounded corners fall outside and are
    // cut off.
    FillVertical(p, QRectF(0, 0, 64, 28), QColor(0x2E, 0x3A, 0x52), kVideoDark, 4);  // rounded top only
    p.setPen(QColor(255, 255, 255, 24));
    p.drawLine(QPointF(4, 0.5), QPointF(60, 0.5));
    return image;
}

// Takes the button by value, so setting a dark surface and 0.8 scale changes only this copy.
QImage VideoTool(IconButton b) {
    b.surface = Surface::Dark;
    b.scale = 0.8;
    return IconButtonStrip(kVideoToolW, kVideoToolH, b);
}

QImage MediaTool(IconButton b) { return IconButtonStrip(kToolSide, kToolSide, b); }

}  // namespace

void AddRoomMediaImages(SkinCatalog& c) {
    c.AddWhole(kList, "room/head_frame.png", HeadFrame(), 3059);
    c.AddWhole(kList, "room/mediabar.png", PanelBar(64, 48, Qt::white, palette::kPanel, palette::kBorder, Edge::Top), 3060);
    c.AddWhole(kList, "room/btn_audio.png", MediaTool({.icon = Icon::Sliders}), 3061);
    // Two-state: "on" is muted.
    c.AddWhole(kList, "room/btn_mic.png",
               MediaTool({.icon = Icon::Mic, .toggle = true, .onIcon = Icon::MicOff, .onTint = palette::kDanger}), 3062);
    c.AddWhole(kList, "room/btn_speaker.png",
               MediaTool({.icon = Icon::Speaker, .toggle = true, .onIcon = Icon::SpeakerOff, .onTint = palette::kDanger}), 3063);
    c.AddWhole(kList, "room/btn_roomset.png", MediaTool({.icon = Icon::Gear}), 3122);
    c.AddWhole(kList, "room/btn_karaoke.png", MediaTool({.icon = Icon::Music, .toggle = true, .onTint = palette::kAccent}), 3313);
    c.AddWhole(kList, "room/net_state.png", NetworkIndicator(), 3201);

    c.AddWhole(kList, "room/video_none.png", VideoCard(Icon::Camera, QStringLiteral("暂无视频")), 3156);
    c.AddWhole(kList, "room/video_camera_off.png", VideoCard(Icon::CameraOff, QStringLiteral("摄像头已关闭")), 3158);
    c.AddWhole(kList, "room/video_title.png", VideoTitleBar(), 3157);
    c.AddWhole(kList, "room/video_colourbar.png", VideoTool({.icon = Icon::Flower}), 3124);
    c.AddWhole(kList, "room/video_menu.png", VideoTool({.icon = Icon::Menu}), 3126);
    c.AddWhole(kList, "room/video_popout.png", VideoTool({.icon = Icon::PopOut, .toggle = true}), 3800);
    // Video and sound show "on" while the user is seen and heard.
    c.AddWhole(kList, "room/video_camera.png", VideoTool({.icon = Icon::CameraOff, .toggle = true, .onIcon = Icon::Camera}), 3801);
    c.AddWhole(kList, "room/video_sound.png", VideoTool({.icon = Icon::SpeakerOff, .toggle = true, .onIcon = Icon::Speaker}), 3802);
    c.AddWhole(kList, "room/video_snapshot.png", VideoTool({.icon = Icon::Snapshot}), 3803);
    // The light close glyph gets a red backdrop on hover and press, and turns white there.
    c.AddWhole(kList, "room/video_close.png", GlyphStrip(kVideoToolW, kVideoToolH, Glyph::Close, true), 3804);
    c.AddWhole(kList, "room/video_takemic.png",
               LabelledButtonStrip(84, 28, ButtonKind::Primary, Icon::Mic, QStringLiteral("上此麦"), 14), 3707);
}

}  // namespace zv::skingen
