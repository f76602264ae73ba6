/*
 * Maps the mixer interface onto two server volumes. Control 0 is the default source and control 1
 * the default sink, both named through the server's default aliases so they follow any change of
 * default. Every read and write goes through the one connection.
 */
#include "outside/audio/pulse_mixer.h"

#include <algorithm>

namespace zv::av {
namespace {

struct Line {
    PulseLine kind;
    const char* name;
};

// Control ids are the lines' numbers.
constexpr Line kLines[] = {{PulseLine::kSource, "@DEFAULT_SOURCE@"}, {PulseLine::kSink, "@DEFAULT_SINK@"}};

const Line* LineOf(const MixerVolume& volume) {
    // Only mixer 0 exists; FindVolume(1, ...) gets nullopt because its index becomes the mixer
    // number checked here.
    if (volume.mixer != 0 || volume.control < 0 || volume.control >= int(std::size(kLines))) return nullptr;
    return &kLines[volume.control];
}

}  // namespace

PulseMixer::PulseMixer(std::unique_ptr<PulseConnection> connection) : connection_(std::move(connection)) {}

int PulseMixer::DeviceCount() { return connection_->Ready() ? 1 : 0; }

bool PulseMixer::Open(int index) { return index == 0 && connection_->Ready(); }

std::optional<MixerVolume> PulseMixer::FindVolume(int index, MixerLine line) {
    // The line picks the control, and the bounds run from silence to the server's full volume.
    MixerVolume volume{index, line == MixerLine::kMicrophone ? 0 : 1, long(PA_VOLUME_MUTED), long(PA_VOLUME_NORM), 0};
    const std::optional<long> current = ReadVolume(volume);
    if (!current) return std::nullopt;
    volume.current = *current;
    return volume;
}

std::optional<long> PulseMixer::ReadVolume(const MixerVolume& volume) {
    const Line* line = LineOf(volume);
    pa_volume_t value = 0;
    if (!line || !connection_->Volume(line->kind, line->name, value)) return std::nullopt;
    return long(value);
}

bool PulseMixer::SetVolume(const MixerVolume& volume, long value) {
    const Line* line = LineOf(volume);
    if (!line) return false;
    // Clamped to the bounds carried in volume, so a value above full volume is set to full.
    const long clamped = std::clamp(value, volume.minimum, volume.maximum);
    return connection_->SetVolume(line->kind, line->name, pa_volume_t(clamped));
}

void PulseMixer::Close() { connection_->Disconnect(); }

}  // namespace zv::av
