#pragma once
// The recording inputs of the first ALSA mixer that opens: every element
// with a capture switch (on when its switch is on), then the items of each
// capture-source choice (on when chosen; a choice is left by choosing
// another item, so switching an item off does nothing).
#include <memory>
#include <string>
#include <vector>

#include "outside/audio/alsa_mixer_device.h"
#include "outside/avmodule/cam_helpers.h"

namespace zv::av {

class AlsaAudioInputs final : public IAudioHelper {
public:
    explicit AlsaAudioInputs(std::vector<std::string> devices);

    void PrepareAudioInputDevList() override;
    std::vector<std::string> GetAudioInputPinList() override;
    std::vector<std::uint8_t> GetActiveSelectedInputPin() override;
    bool ActiveSelectedInputPin(int index, int on) override;
    void Uninit() override;

private:
    struct Input {
        snd_mixer_elem_t* element;
        int item;  // -1: the element's capture switch; else an item of its choice
        std::string label;
    };
    bool IsActive(const Input& input) const;

    std::vector<std::string> devices_;
    std::unique_ptr<AlsaMixerDevice> device_;
    std::vector<Input> inputs_;
};

}  // namespace zv::av
