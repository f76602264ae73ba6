/*
 * Renders two looping animated GIFs into the program's swf folder: 1.gif shows rising hearts
 * around a big beating heart, and 2.gif shows shooting stars. Particles are scattered once from
 * fixed seeds, so every run draws the same frames. Each frame function takes the particle list and
 * a frame index, and derives t = frame/36 to drive the motion. WriteEffect renders all 36 frames
 * through a painting callback and hands them to WriteGif.
 */
#include <QDir>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

#include "tools/giftgen/gif_writer.h"
#include "tools/giftgen/gift_art.h"
#include "tools/skingen/skin_paint.h"

namespace zv::giftgen {
namespace {

// 36 frames of 70 ms make a loop of about 2.5 s. The GIF stores the delay in hundredths, so 70
// becomes 7.
constexpr int kWidth = 480, kHeight = 360, kFrames = 36, kDelayMs = 70;

// x and y are the start position in pixels, speed is a factor from 0.6 to 1.6, size runs from 14
// to 36, and sway is a phase from 0 to 2π.
struct Particle {
    qreal x, y, speed, size, sway;
    QColor colour;
};

// The fixed seed makes the scatter repeatable. Colours are handed out in turn, i % n, so three
// colours repeat every three particles.
std::vector<Particle> Scatter(int count, unsigned seed, std::initializer_list<QColor> colours) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<qreal> u(0, 1);
    std::vector<QColor> pick(colours);
    std::vector<Particle> out;
    for (int i = 0; i < count; ++i)
        out.push_back({u(rng) * kWidth, u(rng) * kHeight, 0.6 + u(rng), 14 + u(rng) * 22, u(rng) * 2 * M_PI,
                       pick[i % pick.size()]});
    return out;
}

QPainterPath Heart(const QPointF& c, qreal s) {
    QPainterPath path;
    path.moveTo(c.x(), c.y() + s * 0.45);
    path.cubicTo(c.x() - s * 0.6, c.y() + s * 0.05, c.x() - s * 0.45, c.y() - s * 0.55, c.x(), c.y() - s * 0.22);
    path.cubicTo(c.x() + s * 0.45, c.y() - s * 0.55, c.x() + s * 0.6, c.y() + s * 0.05, c.x(), c.y() + s * 0.45);
    return path;
}

// Hearts rising and swaying, a big one beating in the middle.
QImage HeartsFrame(const std::vector<Particle>& hearts, int frame) {
    QImage image = skingen::NewImage(kWidth, kHeight);
    QPainter p(&image);
    skingen::Prepare(p);
    const qreal t = qreal(frame) / kFrames;
    p.setPen(Qt::NoPen);
    for (const Particle& h : hearts) {
        // The heart moves up by t·360·speed. Adding 720 keeps fmod's argument positive, and taking
        // it mod 400 then subtracting 20 wraps y into -20..380, so a heart leaving the top
        // reappears below. Example: y 100, speed 1, t 0.5 gives 640, then 240, then 220.
        const qreal y = std::fmod(h.y - t * kHeight * h.speed + 2 * kHeight, kHeight + 40) - 20;
        // Two full sine periods per loop, swinging 14 pixels either side.
        const qreal x = h.x + std::sin(h.sway + t * 4 * M_PI) * 14;
        // The gradient centre is set up and left of the heart's centre, which gives the highlight.
        QRadialGradient g(x - h.size * 0.15, y - h.size * 0.2, h.size);
        g.setColorAt(0, h.colour.lighter(150));
        g.setColorAt(1, h.colour);
        p.setBrush(g);
        p.drawPath(Heart(QPointF(x, y), h.size));
    }
    // Three pulses per loop of ±12%, so the 150-pixel heart ranges from 132 to 168.
    const qreal beat = 1 + 0.12 * std::sin(t * 6 * M_PI);
    p.setBrush(QColor(0xE8, 0x23, 0x3A));
    p.setPen(QPen(Qt::white, 4));
    p.drawPath(Heart(QPointF(kWidth / 2.0, kHeight / 2.0), 150 * beat));
    return image;
}

// Shooting stars crossing the picture with fading tails.
QImage MeteorFrame(const std::vector<Particle>& stars, int frame) {
    QImage image = skingen::NewImage(kWidth, kHeight);
    QPainter p(&image);
    skingen::Prepare(p);
    const qreal t = qreal(frame) / kFrames;
    for (const Particle& s : stars) {
        // run is the star's fraction 0..1 along its path. Offsetting it by sway/2π starts each
        // star at a different point.
        const qreal run = std::fmod(t * s.speed * 1.5 + s.sway / (2 * M_PI), 1.0);
        // The head travels diagonally down-right, from 30% of the width left of the picture. Its
        // start height uses only half of the scattered y.
        const QPointF head(s.x + run * kWidth * 0.8 - kWidth * 0.3, s.y * 0.5 + run * kHeight * 0.8 - kHeight * 0.2);
        // The tail trails 3×size up and to the left. The gradient fades from transparent at the
        // tail to the star's colour at the head.
        const QPointF tail = head - QPointF(s.size * 3, s.size * 3);
        QLinearGradient g(tail, head);
        g.setColorAt(0, QColor(255, 255, 255, 0));
        g.setColorAt(1, s.colour);
        p.setPen(QPen(QBrush(g), s.size / 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tail, head);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(head, s.size / 6, s.size / 6);
    }
    return image;
}

// Calls paint once for each frame index 0..35, gives every frame the same delay, and returns
// WriteGif's result.
template <typename Paint>
bool WriteEffect(const QString& path, Paint paint) {
    std::vector<GifFrame> frames;
    for (int i = 0; i < kFrames; ++i) frames.push_back({paint(i), kDelayMs});
    return WriteGif(path, frames);
}

}  // namespace

bool WriteEffects(const QString& programDirectory) {
    const QString folder = programDirectory + QStringLiteral("/swf/");
    if (!QDir().mkpath(folder)) return false;
    // 22 hearts from seed 7 and 16 stars from seed 11, each set with three colours.
    const auto hearts = Scatter(22, 7, {QColor(0xFF, 0x3D, 0x7F), QColor(0xE8, 0x23, 0x3A), QColor(0xFF, 0x8F, 0xB1)});
    const auto stars = Scatter(16, 11, {QColor(0xFF, 0xE0, 0x6A), QColor(0x8F, 0xD3, 0xFF), QColor(0xFF, 0xFF, 0xFF)});
    // Because of &&, 2.gif is only written when 1.gif succeeds.
    return WriteEffect(folder + QStringLiteral("1.gif"), [&](int i) { return HeartsFrame(hearts, i); }) &&
           WriteEffect(folder + QStringLiteral("2.gif"), [&](int i) { return MeteorFrame(stars, i); });
}

}  // namespace zv::giftgen
