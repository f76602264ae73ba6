/*
 * Lists and switches the recording inputs of the first ALSA mixer in devices_ that opens.
 * PrepareAudioInputDevList rebuilds inputs_ from that mixer's elements. The label list, the on/off
 * list and the index passed to ActiveSelectedInputPin all follow that order, so they stay matched
 * only until the next Prepare or Uninit.
 */
#include "outside/audio/alsa_audio_inputs.h"

namespace zv::av {

AlsaAudioInputs::AlsaAudioInputs(std::vector<std::string> devices) : devices_(std::move(devices)) {}

void AlsaAudioInputs::PrepareAudioInputDevList() {
    inputs_.clear();
    device_.reset();
    // Tries the names in order and keeps the first mixer that opens.
    for (const std::string& name : devices_)
        if ((device_ = AlsaMixerDevice::Open(name))) break;
    if (!device_) return;
    for (snd_mixer_elem_t* e : device_->Elements()) {
        // One element can add a switch entry and, after it, the items of its capture choice.
        if (snd_mixer_selem_has_capture_switch(e)) inputs_.push_back({e, -1, snd_mixer_selem_get_name(e)});
        if (!snd_mixer_selem_is_enum_capture(e)) continue;
        const int items = snd_mixer_selem_get_enum_items(e);
        for (int i = 0; i < items; ++i) {
            char name[128] = {};
            // One byte is held back so the name stays NUL-terminated; an item whose name cannot be
            // read is left out of inputs_.
            if (snd_mixer_selem_get_enum_item_name(e, unsigned(i), sizeof name - 1, name) == 0)
                inputs_.push_back({e, i, name});
        }
    }
}

std::vector<std::string> AlsaAudioInputs::GetAudioInputPinList() {
    std::vector<std::string> labels;
    for (const Input& input : inputs_) labels.push_back(input.label);
    return labels;
}

bool AlsaAudioInputs::IsActive(const Input& input) const {
    if (input.item < 0) {
        int on = 0;
        // For both kinds, only the front-left channel is read.
        return snd_mixer_selem_get_capture_switch(input.element, SND_MIXER_SCHN_FRONT_LEFT, &on) == 0 && on;
    }
    unsigned chosen = 0;
    return snd_mixer_selem_get_enum_item(input.element, SND_MIXER_SCHN_FRONT_LEFT, &chosen) == 0 &&
           int(chosen) == input.item;
}

std::vector<std::uint8_t> AlsaAudioInputs::GetActiveSelectedInputPin() {
    // Refreshes the mixer so the states read are current.
    if (device_) device_->Update();
    std::vector<std::uint8_t> active;
    for (const Input& input : inputs_) active.push_back(IsActive(input) ? 1 : 0);
    return active;
}

bool AlsaAudioInputs::ActiveSelectedInputPin(int index, int on) {
    if (index < 0 || std::size_t(index) >= inputs_.size()) return false;
    const Input& input = inputs_[std::size_t(index)];
    if (input.item < 0) return snd_mixer_selem_set_capture_switch_all(input.element, on ? 1 : 0) == 0;
    // Switching a choice item off returns false without touching the mixer.
    if (!on) return false;
    int rc = 0;
    // Chooses the item on every channel that captures; any failing call sets bits in rc, which
    // makes the result false.
    for (int ch = 0; ch <= SND_MIXER_SCHN_LAST; ++ch)
        if (snd_mixer_selem_has_capture_channel(input.element, snd_mixer_selem_channel_id_t(ch)))
            rc |= snd_mixer_selem_set_enum_item(input.element, snd_mixer_selem_channel_id_t(ch), unsigned(input.item));
    return rc == 0;
}

void AlsaAudioInputs::Uninit() {
    inputs_.clear();
    device_.reset();
}

}  // namespace zv::av
