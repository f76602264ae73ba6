#pragma once
// The effect players' window: transparent, click-through, above every other
// window and never taking the focus. It shows an animation for a few seconds
// and closes, which ends the player.
#include <QElapsedTimer>
#include <QMovie>
#include <QWidget>
#include <functional>
#include <memory>

namespace zv {

class EffectWindow final : public QWidget {
public:
    static constexpr int kMinMs = 2500;
    static constexpr int kMaxMs = 6000;
    static constexpr int kFireworksMs = 4500;

    // Paints one frame of a drawn effect at `elapsedMs` into the window's rectangle.
    using Painter = std::function<void(QPainter& p, const QRectF& r, int elapsedMs)>;

    // A movie (GIF, WebP, APNG…) played once, between kMinMs and kMaxMs.
    explicit EffectWindow(std::unique_ptr<QMovie> movie);
    // A drawn effect of `size` for `lifetimeMs`.
    EffectWindow(Painter painter, QSize size, int lifetimeMs);

    // Shows the window centred on the primary screen and starts the clock.
    void Start();
    // The frame at the moment, over `backdrop` (tests and screenshots).
    QImage Grab(const QColor& backdrop);
    // Called once when the first frame has been painted.
    std::function<void()> onFirstFrame;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Prepare(QSize size);
    void Tick();

    std::unique_ptr<QMovie> movie_;
    Painter painter_;
    int lifetimeMs_ = kMaxMs;
    QElapsedTimer clock_;
    bool painted_ = false;
};

// Fireworks: shells rising and bursting into coloured sparks.
void PaintFireworks(QPainter& p, const QRectF& r, int elapsedMs);

}  // namespace zv
