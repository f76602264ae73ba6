/*
 * Implements the effect window and the fireworks drawing. Both constructors set lifetimeMs_ and
 * call Prepare for the window flags and size. Start centres the window and starts clock_ and a 33
 * ms timer, whose Tick closes the window once the lifetime has passed. A movie repaints on its own
 * frameChanged signal and a drawn effect repaints on each tick. paintEvent fades either kind over
 * the last half second and fires onFirstFrame once.
 */
#include "gift/effects/effect_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cmath>

namespace zv {
namespace {

constexpr int kFrameMs = 33;

// About one movie loop (frames × the first frame's delay, so nothing is decoded
// ahead), kept between the shortest and the longest show.
int MovieLifetime(QMovie& movie) {
    // An unknown frame count counts as one frame, and a delay under 20 ms counts as 20; 40 frames
    // of 50 ms give 2000 ms, which is raised to kMinMs, 2500.
    const int total = std::max(movie.frameCount(), 1) * std::max(movie.nextFrameDelay(), 20);
    return std::clamp(total, EffectWindow::kMinMs, EffectWindow::kMaxMs);
}

}  // namespace

EffectWindow::EffectWindow(std::unique_ptr<QMovie> movie) : movie_(std::move(movie)) {
    lifetimeMs_ = MovieLifetime(*movie_);
    Prepare(movie_->currentImage().size());
    connect(movie_.get(), &QMovie::frameChanged, this, [this] { update(); });
}

EffectWindow::EffectWindow(Painter painter, QSize size, int lifetimeMs) : painter_(std::move(painter)) {
    lifetimeMs_ = lifetimeMs;
    Prepare(size);
}

void EffectWindow::Prepare(QSize size) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool | Qt::WindowTransparentForInput |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(size);
}

void EffectWindow::Start() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area(QPoint(0, 0), size());
        // Centres on the available geometry of the primary screen; with no primary screen the
        // window stays where it is.
        area.moveCenter(screen->availableGeometry().center());
        move(area.topLeft());
    }
    clock_.start();
    if (movie_) movie_->start();
    show();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { Tick(); });
    timer->start(kFrameMs);
}

void EffectWindow::Tick() {
    if (clock_.elapsed() >= lifetimeMs_) {
        close();
        return;
    }
    // A movie repaints through frameChanged, so only a drawn effect needs a repaint on each tick.
    if (painter_) update();
}

void EffectWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Fade out over the last half second.
    const qint64 left = lifetimeMs_ - (clock_.isValid() ? clock_.elapsed() : 0);
    // Opacity is the time left divided by 500 ms, clamped: 250 ms left gives 0.5, and more than
    // 500 ms left gives 1.
    p.setOpacity(std::clamp(left / 500.0, 0.0, 1.0));
    if (movie_) p.drawImage(rect(), movie_->currentImage());
    else painter_(p, QRectF(rect()), clock_.isValid() ? int(clock_.elapsed()) : 0);
    if (!painted_) {
        painted_ = true;
        if (onFirstFrame) onFirstFrame();
    }
}

QImage EffectWindow::Grab(const QColor& backdrop) {
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(backdrop);
    // render paints the window's own content over the filled backdrop, with the same fade as on
    // screen.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void PaintFireworks(QPainter& p, const QRectF& r, int elapsedMs) {
    static const QColor kColours[] = {QColor(0xFF, 0x3D, 0x7F), QColor(0xFF, 0xD5, 0x4F), QColor(0x4A, 0x8D, 0xFF),
                                      QColor(0x2E, 0xE8, 0x9B), QColor(0xC7, 0x6B, 0xFF), QColor(0xFF, 0x8A, 0x3D)};
    constexpr int kShells = 9, kSparks = 36, kShellEvery = 420, kRiseMs = 700, kBurstMs = 1500;
    p.setPen(Qt::NoPen);
    for (int s = 0; s < kShells; ++s) {
        // Shell s starts s × 420 ms in. At 1000 ms shells 0 to 2 are under way, and shell 1 is 580
        // ms into its 700 ms rise.
        const int t = elapsedMs - s * kShellEvery;
        if (t < 0) continue;
        // Fixed positions from the shell number: every run shows the same show.
        const qreal x = r.left() + r.width() * (0.15 + 0.7 * std::fmod(s * 0.618, 1.0));
        const qreal peak = r.top() + r.height() * (0.2 + 0.25 * std::fmod(s * 0.382, 1.0));
        const QColor colour = kColours[s % 6];
        if (t < kRiseMs) {
            const qreal y = r.bottom() - (r.bottom() - peak) * (t / qreal(kRiseMs));
            p.setBrush(QColor(255, 240, 200));
            p.drawEllipse(QPointF(x, y), 3, 3);
            continue;
        }
        const qreal k = (t - kRiseMs) / qreal(kBurstMs);
        if (k > 1) continue;
        // The burst grows fast and then slows (the square root of k) while it sinks k² × 40 pixels
        // and fades by 1 − k.
        const qreal radius = r.width() * 0.2 * std::sqrt(k);
        const qreal fall = k * k * 40;
        // Two rings of streaks, the inner one in the partner colour, each with a bright head.
        for (int ring = 0; ring < 2; ++ring) {
            QColor spark = ring ? kColours[(s + 3) % 6] : colour;
            spark.setAlphaF(1 - k);
            const qreal rr = radius * (ring ? 0.6 : 1.0);
            for (int i = 0; i < kSparks; ++i) {
                // The inner ring is turned by half a spark spacing (π/36), so its streaks sit
                // between the outer ones.
                const qreal a = i * 2 * M_PI / kSparks + ring * M_PI / kSparks;
                const QPointF dir(std::cos(a), std::sin(a));
                const QPointF head(x + rr * dir.x(), peak + rr * dir.y() + fall);
                const QPointF tail(x + rr * 0.7 * dir.x(), peak + rr * 0.7 * dir.y() + fall * 0.7);
                p.setPen(QPen(spark, 2.2 * (1 - k) + 0.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(tail, head);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, int(230 * (1 - k))));
                p.drawEllipse(head, 1.8 * (1 - k) + 0.8, 1.8 * (1 - k) + 0.8);
            }
        }
        p.setBrush(QColor(255, 255, 255, int(200 * (1 - k))));
        // A white flash at the burst centre shrinks from 10 pixels to nothing.
        p.drawEllipse(QPointF(x, peak), 10 * (1 - k), 10 * (1 - k));
    }
}

}  // namespace zv
