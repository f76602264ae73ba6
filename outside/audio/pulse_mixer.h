#pragma once
// The sound server as one mixer: the microphone recording volume is the
// default source's, the wave playback volume the default sink's, each from
// silence to the server's full volume. Both follow the defaults, so switching
// the recording input moves the microphone slider to the new input.
#include <memory>

#include "outside/audio/pulse_connection.h"
#include "outside/audio/system_mixer.h"

namespace zv::av {

class PulseMixer final : public ISystemMixer {
public:
    explicit PulseMixer(std::unique_ptr<PulseConnection> connection);

    int DeviceCount() override;
    bool Open(int index) override;
    std::optional<MixerVolume> FindVolume(int index, MixerLine line) override;
    std::optional<long> ReadVolume(const MixerVolume& volume) override;
    bool SetVolume(const MixerVolume& volume, long value) override;
    void Close() override;

private:
    std::unique_ptr<PulseConnection> connection_;
};

}  // namespace zv::av
