/*
 * Loads the two skin images from a folder's Skin subfolder and paints a built-in replacement for
 * whichever one fails to load. The painted background has a title band, a circular arrow mark, a
 * status line and an Esc hint. The painted progress image stacks an empty bar over a filled one,
 * so the window can crop either half.
 */
#include "skin_images.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Matches the update window's fixed 347 by 270 size.
constexpr int kWidth = 347;
constexpr int kHeight = 270;
constexpr int kBarWidth = 287;
constexpr int kBarHeight = 14;

QFont TitleFont(int pixels, bool bold) {
    QFont font;
    // Families are tried in order, so systems without the first font still get Chinese glyphs from
    // the second.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The arrow-in-a-circle mark above the progress bar.
void DrawMark(QPainter& p, QPointF centre) {
    // Moving the focal point up and left of centre puts the light highlight there. A radius of 34,
    // just past the 32-pixel disc, lets the dark colour reach the rim.
    QRadialGradient disc(centre, 34, centre - QPointF(10, 12));
    disc.setColorAt(0, QColor(120, 200, 255));
    disc.setColorAt(1, QColor(28, 104, 196));
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(disc);
    p.drawEllipse(centre, 32, 32);
    QPainterPath arrow;
    // The arrow points down: a 14-wide shaft from y -18 to 0, then a 32-wide head ending at a tip
    // 18 below centre.
    arrow.moveTo(centre + QPointF(-7, -18));
    arrow.lineTo(centre + QPointF(7, -18));
    arrow.lineTo(centre + QPointF(7, 0));
    arrow.lineTo(centre + QPointF(16, 0));
    arrow.lineTo(centre + QPointF(0, 18));
    arrow.lineTo(centre + QPointF(-16, 0));
    arrow.lineTo(centre + QPointF(-7, 0));
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(arrow);
}

void DrawBar(QPainter& p, QRect rect, QColor top, QColor bottom, QColor border) {
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    // The half-pixel inset puts the 1-pixel border on whole pixels instead of spreading it across
    // two.
    p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

}  // namespace

SkinImages SkinImages::Load(const QString& folder) {
    SkinImages skin;
    skin.background.load(folder + QStringLiteral("/Skin/Update_bk.png"));
    skin.progress.load(folder + QStringLiteral("/Skin/Update_progres.png"));
    // Each image falls back on its own, so a deployment may ship just one of the two.
    if (skin.background.isNull())
        skin.background = DrawBackground();
    if (skin.progress.isNull())
        skin.progress = DrawProgress();
    return skin;
}

QImage SkinImages::DrawBackground() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, kHeight);
    body.setColorAt(0, QColor(238, 246, 255));
    body.setColorAt(1, QColor(214, 230, 248));
    p.fillRect(image.rect(), body);
    QLinearGradient title(0, 0, 0, 34);
    title.setColorAt(0, QColor(64, 142, 228));
    title.setColorAt(1, QColor(30, 100, 190));
    p.fillRect(QRect(0, 0, kWidth, 34), title);
    p.setPen(Qt::white);
    p.setFont(TitleFont(14, true));
    p.drawText(QRect(14, 0, kWidth - 28, 34), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("智能升级程序"));
    DrawMark(p, QPointF(kWidth / 2.0, 92));
    p.setPen(QColor(60, 80, 110));
    p.setFont(TitleFont(12, false));
    p.drawText(QRect(0, 130, kWidth, 20), Qt::AlignCenter, QStringLiteral("正在为您更新到最新版本，请稍候"));
    p.setPen(QColor(150, 170, 200));
    p.drawLine(20, 214, kWidth - 20, 214);
    p.drawText(QRect(0, 222, kWidth, 20), Qt::AlignCenter, QStringLiteral("按 Esc 键取消更新"));
    p.setPen(QPen(QColor(30, 90, 170), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
    return image;
}

QImage SkinImages::DrawProgress() {
    // Twice the bar height: rows 0 to 13 hold the empty bar and rows 14 to 27 hold the filled one.
    QImage image(kBarWidth, kBarHeight * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels, and the rounded corners leave some of them
    // uncovered.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBar(p, QRect(0, 0, kBarWidth, kBarHeight), QColor(250, 252, 255), QColor(226, 234, 244), QColor(160, 182, 210));
    DrawBar(p, QRect(0, kBarHeight, kBarWidth, kBarHeight), QColor(110, 196, 255), QColor(36, 120, 214), QColor(28, 96, 180));
    return image;
}
