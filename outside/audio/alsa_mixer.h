#pragma once
// The ALSA mixers of the sound cards. The microphone recording volume is the
// "Mic" element's capture volume, else the card's "Capture" volume; the wave
// playback volume is "PCM", else "Master".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "outside/audio/alsa_mixer_device.h"
#include "outside/audio/system_mixer.h"

namespace zv::av {

class AlsaMixer final : public ISystemMixer {
public:
    explicit AlsaMixer(std::vector<std::string> devices);

    int DeviceCount() override { return int(devices_.size()); }
    bool Open(int index) override;
    std::optional<MixerVolume> FindVolume(int index, MixerLine line) override;
    std::optional<long> ReadVolume(const MixerVolume& volume) override;
    bool SetVolume(const MixerVolume& volume, long value) override;
    void Close() override;

private:
    struct Control {
        int mixer;
        snd_mixer_elem_t* element;
        bool capture;
    };
    const Control* ControlOf(const MixerVolume& volume) const;

    std::vector<std::string> devices_;
    std::map<int, std::unique_ptr<AlsaMixerDevice>> open_;
    std::vector<Control> controls_;  // control ids are positions here
};

}  // namespace zv::av
