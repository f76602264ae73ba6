// The login window (347 x 270): background with the banner and title, the
// banner's light animation (login/pngs), its buttons, check boxes and edits.
// Picture N serves login control 1000 + (N - 10000).
#include <cmath>

#include <QPainterPath>

#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

namespace zv::skingen {
namespace {

const std::string kList = "login/loginskin.conf";
// The window is 347 x 270 and the banner is 100 px tall. The banner animation has 24 frames.
constexpr int kWidth = 347, kHeight = 270, kBanner = 100, kFrames = 24;

QImage Background() {
    QImage image = NewImage(kWidth, kHeight);
    QPainter p(&image);
    Prepare(p);
    p.fillRect(LogicalRect(image), Qt::white);
    // The gradient reaches 12 px below the banner so the white curve drawn next covers its lower
    // edge completely.
    FillHorizontal(p, QRectF(0, 0, kWidth, kBanner + 12), palette::kBrand, palette::kViolet);
    // Soft discs of light give the banner depth.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 22));
    p.drawEllipse(QPointF(300, 10), 70, 70);
    p.drawEllipse(QPointF(230, 95), 40, 40);
    p.setBrush(QColor(255, 255, 255, 12));
    p.drawEllipse(QPointF(40, 110), 90, 60);
    // The body rises into the banner in a gentle curve.
    QPainterPath curve;
    // The curve runs from (0, 100) to (347, 94) and is filled white down to y 114. That hides the
    // gradient below a wavy line instead of a straight cut.
    curve.moveTo(0, kBanner);
    curve.cubicTo(110, kBanner - 14, 240, kBanner + 10, kWidth, kBanner - 6);
    curve.lineTo(kWidth, kBanner + 14);
    curve.lineTo(0, kBanner + 14);
    curve.closeSubpath();
    p.fillPath(curve, Qt::white);

    PaintLogo(p, QRectF(18, 22, 40, 40));
    p.setPen(Qt::white);
    p.setFont(SkinFont(22, true));
    p.drawText(QRectF(70, 18, 200, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zorvik娱乐"));
    p.setPen(QColor(255, 255, 255, 200));
    p.setFont(SkinFont(12));
    p.drawText(QRectF(71, 48, 200, 18), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("视频互动 · 精彩无限"));

    // Status bar along the bottom.
    p.fillRect(QRectF(0, 246, kWidth, kHeight - 246), palette::kPanel);
    p.setPen(palette::kPanelDark);
    // A divider on the half pixel at 245.5 sits just above the status bar that fills y 246 to 270.
    p.drawLine(QPointF(0, 245.5), QPointF(kWidth, 245.5));
    // Hairline frame: the window is borderless.
    p.setPen(QColor(0x5A, 0x6F, 0x94, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, kWidth - 1, kHeight - 1));
    return image;
}

// Ribbons of light drifting across the bottom of the banner, plus twinkles.
QImage AnimationFrame(int frame) {
    // Each frame covers only the banner area, 347 x 100, and is drawn over the background.
    QImage image = NewImage(kWidth, kBanner);
    QPainter p(&image);
    Prepare(p);
    // phase covers one full turn over kFrames frames, so frame 24 would equal frame 0 and the loop
    // repeats without a jump; frame 6 gives pi/2.
    const qreal phase = 2 * M_PI * frame / kFrames;
    struct Ribbon { qreal base, amplitude, waves, speed; int alpha; qreal width; };
    // Each ribbon has a base y, an amplitude, the number of waves across the width, a phase
    // multiplier, an alpha and a pen width. Integer multipliers keep the loop seamless, and -1
    // drifts the other way.
    const Ribbon ribbons[] = {{78, 7, 1.0, 1, 70, 1.6}, {84, 5, 1.5, -1, 50, 1.2}, {72, 9, 0.75, 2, 34, 2.4}};
    for (const auto& r : ribbons) {
        QPainterPath path;
        // The wave is sampled every 3 px. For the first ribbon at frame 0, x = 0 gives y = 78.
        for (int x = 0; x <= kWidth; x += 3) {
            const qreal y = r.base + r.amplitude * std::sin(2 * M_PI * r.waves * x / kWidth + r.speed * phase);
            if (x == 0) path.moveTo(x, y);
            else path.lineTo(x, y);
        }
        p.setPen(QPen(QColor(255, 255, 255, r.alpha), r.width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    const QPointF stars[] = {{120, 20}, {160, 44}, {205, 16}, {250, 38}, {290, 60}, {185, 70}, {320, 30}, {140, 66}, {230, 60}, {95, 80}};
    for (int i = 0; i < 10; ++i) {
        // a swings between 0 and 1, and the 2.1 rad offset per star keeps the stars out of step.
        // Alpha runs from 30 to 200, the radius from 1 to 2.6, and the halo is three times that.
        const qreal a = 0.5 + 0.5 * std::sin(phase + i * 2.1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, static_cast<int>(30 + 170 * a * a)));
        const qreal s = 1.0 + 1.6 * a;
        p.drawEllipse(stars[i], s, s);
        p.setBrush(QColor(255, 255, 255, static_cast<int>(30 * a)));
        p.drawEllipse(stars[i], s * 3, s * 3);
    }
    return image;
}

QImage IconEdit(Icon icon, bool focused) {
    const int w = 230, h = 30;
    QImage image = NewImage(w, h);
    QPainter p(&image);
    Prepare(p);
    PaintEditFrame(p, QRectF(0.5, 0.5, w - 1, h - 1), 4, focused);
    PaintIcon(p, QRectF(8, 7, 16, 16), icon, focused ? palette::kBrand : palette::kTextSoft, 1.4);
    p.setPen(palette::kPanelDark);
    // A divider at x 31.5 separates the icon area from the text.
    p.drawLine(QPointF(31.5, 7), QPointF(31.5, 23));
    return image;
}

QImage PlatformFrame() {
    const int w = 58, h = 22;
    QImage image = NewImage(w, h);
    QPainter p(&image);
    Prepare(p);
    PaintEditFrame(p, QRectF(0.5, 0.5, w - 1, h - 1), 3, false);
    p.setPen(QPen(palette::kTextSoft, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(w - 14, 9), QPointF(w - 10.5, 12.5), QPointF(w - 7, 9)}));
    return image;
}

}  // namespace

void AddLoginImages(SkinCatalog& c) {
    c.AddWhole(kList, "login/background.png", Background(), 10000);
    c.AddWhole(kList, "login/btn_register.png", ButtonStrip(64, 22, ButtonKind::Ghost, {}, 11), 10001);
    c.AddWhole(kList, "login/btn_guest.png", ButtonStrip(80, 30, ButtonKind::Secondary), 10002);
    c.AddWhole(kList, "login/btn_login.png", ButtonStrip(142, 30, ButtonKind::Primary, QStringLiteral("登 录")), 10003);
    // Both check boxes share one strip.
    const QImage check = CheckStrip(14, false);
    // Both check-box ids map to the same whole strip.
    c.Add(kList, "login/check.png", check, {{10006, check.rect()}, {10007, check.rect()}});
    c.AddWhole(kList, "login/edit_account.png", IconEdit(Icon::User, false), 10009);
    c.AddWhole(kList, "login/edit_password.png", IconEdit(Icon::Lock, false), 10010);
    c.AddWhole(kList, "login/edit_account_focus.png", IconEdit(Icon::User, true), 10011);
    c.AddWhole(kList, "login/edit_password_focus.png", IconEdit(Icon::Lock, true), 10012);
    c.AddWhole(kList, "login/btn_min.png", GlyphStrip(28, 24, Glyph::Minimise, true), 10016);
    c.AddWhole(kList, "login/btn_close.png", GlyphStrip(28, 24, Glyph::Close, true), 10017);
    c.AddWhole(kList, "login/btn_qq.png", ButtonStrip(104, 22, ButtonKind::Ghost, {}, 11), 10019);
    c.AddWhole(kList, "login/platform.png", PlatformFrame(), 10022);
    for (int f = 0; f < kFrames; ++f) {
        // The frame name is zero-padded to two digits: frame 5 is 05.png and frame 17 is 17.png.
        // The ids run from 10100 to 10123.
        const std::string name = "login/pngs/" + std::string(f < 10 ? "0" : "") + std::to_string(f) + ".png";
        c.AddWhole(kList, name, AnimationFrame(f), 10100 + f);
    }
}

}  // namespace zv::skingen
