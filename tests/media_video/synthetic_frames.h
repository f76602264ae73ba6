#pragma once
// Synthetic moving pictures and sound for the video windows' screens, the
// end-to-end run and the benchmark: a stage with a swaying singer under a
// travelling spotlight, and a voice-like chord.
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace zv::testing {

// Frame `n` of stream `stream` (its colours) as packed RGB, rows top down.
inline std::vector<std::uint8_t> StageFrame(int width, int height, int stream, int n) {
    QImage image(width, height, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int hue = (200 + stream * 110) % 360;
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor::fromHsv(hue, 150, 70));
    sky.setColorAt(1, QColor::fromHsv((hue + 30) % 360, 170, 25));
    p.fillRect(image.rect(), sky);
    const double t = n / 12.0;
    const QPointF spot(width * (0.5 + 0.3 * std::sin(t)), height * 0.55);
    QRadialGradient light(spot, width * 0.45);
    light.setColorAt(0, QColor(255, 240, 200, 150));
    light.setColorAt(1, QColor(255, 240, 200, 0));
    p.fillRect(image.rect(), light);
    // Stage floor.
    p.fillRect(QRectF(0, height * 0.82, width, height * 0.18), QColor::fromHsv(hue, 80, 45));
    // The singer sways.
    const double sway = width * 0.05 * std::sin(t * 1.7);
    const QPointF head(width * 0.5 + sway, height * 0.38);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF1, 0xC2, 0x9A));
    p.drawEllipse(head, width * 0.075, width * 0.085);
    p.setBrush(QColor::fromHsv((hue + 180) % 360, 170, 200));
    p.drawRoundedRect(QRectF(head.x() - width * 0.14, head.y() + width * 0.09, width * 0.28, height * 0.5), width * 0.08,
                      width * 0.08);
    p.setBrush(QColor(0x25, 0x22, 0x2A));
    p.drawEllipse(QPointF(head.x(), head.y() - width * 0.045), width * 0.08, width * 0.05);
    // Microphone.
    p.setBrush(QColor(0x30, 0x30, 0x36));
    p.drawRect(QRectF(head.x() + width * 0.07, head.y() + width * 0.04, width * 0.012, height * 0.2));
    p.setBrush(QColor(0xB0, 0xB4, 0xBC));
    p.drawEllipse(QPointF(head.x() + width * 0.076, head.y() + width * 0.035), width * 0.02, width * 0.02);
    p.end();
    std::vector<std::uint8_t> bytes(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        std::copy_n(image.constScanLine(y), std::size_t(width) * 3, bytes.begin() + std::ptrdiff_t(y) * width * 3);
    return bytes;
}

// 20 ms of a chord whose loudness and pitch move with `n`: mono 16-bit at 32 kHz.
inline std::vector<std::uint8_t> VoiceSamples(int stream, int n) {
    std::vector<std::uint8_t> bytes;
    const double base = 180 + 60 * stream + 40 * std::sin(n / 5.0);
    for (int i = 0; i < 640; ++i) {
        const double x = 2 * std::numbers::pi * i / 32000;
        const double v = 0.30 * std::sin(x * base) + 0.18 * std::sin(x * base * 2.7) + 0.10 * std::sin(x * base * 6.1) +
                         0.05 * std::sin(x * (2600 + 700 * stream)) + 0.03 * std::sin(x * 5200);
        const auto s = static_cast<std::int16_t>(v * 32767 * (0.6 + 0.4 * std::sin(n / 3.0 + stream)));
        bytes.push_back(std::uint8_t(s & 0xFF));
        bytes.push_back(std::uint8_t((s >> 8) & 0xFF));
    }
    return bytes;
}

}  // namespace zv::testing
