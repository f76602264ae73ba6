// Which sound system serves the mixer and the recording inputs: the sound
// server when one answers, else the sound cards' ALSA mixers.
#include <memory>

#include "outside/audio/alsa_audio_inputs.h"
#include "outside/audio/alsa_mixer.h"
#include "outside/audio/pulse_audio_inputs.h"
#include "outside/audio/pulse_mixer.h"

namespace zv::av {
namespace {

constexpr int kMaxMixers = 5;

std::unique_ptr<PulseConnection> ServerConnection() {
    auto connection = std::make_unique<PulseConnection>();
    return connection->Ready() ? std::move(connection) : nullptr;
}

}  // namespace

std::unique_ptr<ISystemMixer> CreateSystemMixer() {
    if (auto server = ServerConnection()) return std::make_unique<PulseMixer>(std::move(server));
    return std::make_unique<AlsaMixer>(AlsaMixerDevices(kMaxMixers));
}

std::unique_ptr<IAudioHelper> CreateAudioHelper() {
    if (auto server = ServerConnection()) return std::make_unique<PulseAudioInputs>(std::move(server));
    return std::make_unique<AlsaAudioInputs>(AlsaMixerDevices(kMaxMixers));
}

}  // namespace zv::av
