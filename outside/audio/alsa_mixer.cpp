/*
 * Finds and drives volume controls on the ALSA mixers that devices_ names by index. FindVolume
 * needs a prior successful Open for the index. It tries fixed element names for the requested
 * line, records the first usable one in controls_ and returns a MixerVolume carrying that
 * position. ReadVolume and SetVolume look the control up through ControlOf, which refuses handles
 * that no longer match an open mixer; Close drops every control and mixer.
 */
#include "outside/audio/alsa_mixer.h"

#include <algorithm>

namespace zv::av {
namespace {

struct Candidate {
    const char* element;
    bool capture;
};

// Tried in order: Mic then Capture for the microphone's capture volume, and PCM then Master for
// wave playback.
constexpr Candidate kMicrophone[] = {{"Mic", true}, {"Capture", true}};
constexpr Candidate kWavePlayback[] = {{"PCM", false}, {"Master", false}};

bool HasVolume(snd_mixer_elem_t* e, bool capture) {
    return capture ? snd_mixer_selem_has_capture_volume(e) : snd_mixer_selem_has_playback_volume(e);
}

bool Range(snd_mixer_elem_t* e, bool capture, long& min, long& max) {
    const int rc = capture ? snd_mixer_selem_get_capture_volume_range(e, &min, &max)
                           : snd_mixer_selem_get_playback_volume_range(e, &min, &max);
    // A range whose minimum is not below its maximum counts as unusable.
    return rc == 0 && min < max;
}

}  // namespace

AlsaMixer::AlsaMixer(std::vector<std::string> devices) : devices_(std::move(devices)) {}

bool AlsaMixer::Open(int index) {
    if (index < 0 || index >= DeviceCount()) return false;
    // Opening an open index again keeps the first device.
    if (open_.count(index)) return true;
    auto device = AlsaMixerDevice::Open(devices_[std::size_t(index)]);
    if (!device) return false;
    open_[index] = std::move(device);
    return true;
}

std::optional<MixerVolume> AlsaMixer::FindVolume(int index, MixerLine line) {
    const auto it = open_.find(index);
    if (it == open_.end()) return std::nullopt;
    const auto& candidates = line == MixerLine::kMicrophone ? kMicrophone : kWavePlayback;
    for (const Candidate& c : candidates) {
        snd_mixer_elem_t* e = it->second->Find(c.element);
        // The control field is the position the new entry will take in controls_.
        MixerVolume volume{index, int(controls_.size()), 0, 0, 0};
        if (!e || !HasVolume(e, c.capture) || !Range(e, c.capture, volume.minimum, volume.maximum)) continue;
        // Each successful call appends an entry, even for an element found before.
        controls_.push_back({index, e, c.capture});
        // If the current volume cannot be read, it is reported as the minimum.
        volume.current = ReadVolume(volume).value_or(volume.minimum);
        return volume;
    }
    return std::nullopt;
}

const AlsaMixer::Control* AlsaMixer::ControlOf(const MixerVolume& volume) const {
    if (volume.control < 0 || std::size_t(volume.control) >= controls_.size()) return nullptr;
    const Control& c = controls_[std::size_t(volume.control)];
    // A handle whose entry belongs to another mixer, or whose mixer is closed, yields null.
    return c.mixer == volume.mixer && open_.count(c.mixer) ? &c : nullptr;
}

std::optional<long> AlsaMixer::ReadVolume(const MixerVolume& volume) {
    const Control* c = ControlOf(volume);
    if (!c) return std::nullopt;
    // Refreshes the mixer before reading; SetVolume writes without a refresh.
    open_.at(c->mixer)->Update();
    long value = 0;
    const int rc = c->capture ? snd_mixer_selem_get_capture_volume(c->element, SND_MIXER_SCHN_FRONT_LEFT, &value)
                              : snd_mixer_selem_get_playback_volume(c->element, SND_MIXER_SCHN_FRONT_LEFT, &value);
    if (rc < 0) return std::nullopt;
    return value;
}

bool AlsaMixer::SetVolume(const MixerVolume& volume, long value) {
    const Control* c = ControlOf(volume);
    if (!c) return false;
    // Values are clamped to the handle's range: 150 with a range of 0..100 sets 100.
    const long clamped = std::clamp(value, volume.minimum, volume.maximum);
    const int rc = c->capture ? snd_mixer_selem_set_capture_volume_all(c->element, clamped)
                              : snd_mixer_selem_set_playback_volume_all(c->element, clamped);
    return rc == 0;
}

void AlsaMixer::Close() {
    controls_.clear();
    open_.clear();
}

}  // namespace zv::av
