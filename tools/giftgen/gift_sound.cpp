/*
 * Synthesises a short chime for each gift shown in the large-gift view and writes it as a WAV file
 * under sound/. WriteGiftSounds walks the catalogue, skips other gifts and any file already
 * present, builds samples with Chime from the gift id and wraps them with WriteWav. The first
 * failed write stops the walk and returns false; files written before it stay on disk.
 */
#include "tools/giftgen/gift_sound.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <cmath>
#include <vector>

namespace zv::giftgen {
namespace {

constexpr int kRate = 22050;
constexpr double kSeconds = 1.4;

// A rising major arpeggio of bell-like notes, each fading on its own.
std::vector<std::int16_t> Chime(int giftId) {
    // The root climbs by whole tones as giftId % 5 runs from 0 to 4, so ids five apart share a
    // key: id 7 gives 2 * 2 = 4 semitones, about 659 Hz.
    const double root = 523.25 * std::pow(2.0, (giftId % 5) * 2 / 12.0);
    const double steps[] = {0, 4, 7, 12};  // semitones above the root
    std::vector<double> mix(static_cast<std::size_t>(kRate * kSeconds));
    for (int n = 0; n < 4; ++n) {
        const double f = root * std::pow(2.0, steps[n] / 12.0);
        // Each note enters 0.13 s after the one before; note 3 starts at sample 8599 (0.39 *
        // 22050, truncated).
        const std::size_t start = static_cast<std::size_t>(n * 0.13 * kRate);
        for (std::size_t i = start; i < mix.size(); ++i) {
            const double t = double(i - start) / kRate;
            const double attack = std::min(1.0, t / 0.004);  // no click at the note's start
            mix[i] += attack * std::exp(-t * 3.2) *
                      (std::sin(2 * M_PI * f * t) + 0.35 * std::sin(2 * M_PI * 2 * f * t) +
                       0.12 * std::sin(2 * M_PI * 3.01 * f * t));
        }
    }
    double peak = 1e-9;
    for (double v : mix) peak = std::max(peak, std::abs(v));
    std::vector<std::int16_t> samples(mix.size());
    const std::size_t fade = kRate / 20;  // the tail ends in silence
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // The gain ramps down over the last 1102 samples (about 50 ms) and is 1/1102 on the final
        // sample.
        const double end = std::min(1.0, double(mix.size() - i) / double(fade));
        samples[i] = static_cast<std::int16_t>(std::lround(mix[i] / peak * end * 0.6 * 32767));
    }
    return samples;
}

// 16-bit mono PCM in a RIFF/WAVE file.
bool WriteWav(const QString& path, const std::vector<std::int16_t>& samples) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 bytes = quint32(samples.size() * 2);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the data, 61776 for
    // 30870 samples.
    out << quint32(36 + bytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kRate) << quint32(kRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << bytes;
    for (std::int16_t s : samples) out << qint16(s);
    return out.status() == QDataStream::Ok;
}

}  // namespace

bool WriteGiftSounds(const QString& programDirectory, const CGiftCatalogue& catalogue) {
    const QString folder = programDirectory + QStringLiteral("/sound/");
    if (!QDir().mkpath(folder)) return false;
    for (const auto& [id, gift] : catalogue.Gifts()) {
        const QString path = folder + QString::number(id) + QStringLiteral(".wav");
        if (gift.displayType != kDisplayLargeGift || QFile::exists(path)) continue;
        if (!WriteWav(path, Chime(id))) return false;
    }
    return true;
}

}  // namespace zv::giftgen
