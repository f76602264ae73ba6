#pragma once
// The system mixer as the media bar uses it: devices opened by index, the
// volume control of the microphone recording line and of the wave playback
// line, read and set. The sound server's and the ALSA implementation sit
// behind it; CreateSystemMixer picks the one the machine offers.
#include <memory>
#include <optional>

namespace zv::av {

enum class MixerLine { kMicrophone, kWavePlayback };

// A volume control found on an open mixer.
struct MixerVolume {
    int mixer = 0;
    int control = 0;
    long minimum = 0;
    long maximum = 0;
    long current = 0;
};

class ISystemMixer {
public:
    virtual ~ISystemMixer() = default;
    // How many mixer devices the system has.
    virtual int DeviceCount() = 0;
    virtual bool Open(int index) = 0;
    // The volume control of `line` on open mixer `index`, with its bounds and value.
    virtual std::optional<MixerVolume> FindVolume(int index, MixerLine line) = 0;
    // The control's value now (it may have been moved elsewhere).
    virtual std::optional<long> ReadVolume(const MixerVolume& volume) = 0;
    virtual bool SetVolume(const MixerVolume& volume, long value) = 0;
    virtual void Close() = 0;
};

// The sound server's mixer when one answers, else the ALSA mixer of the sound cards.
std::unique_ptr<ISystemMixer> CreateSystemMixer();

}  // namespace zv::av
