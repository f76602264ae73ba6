/*
 * Opens ALSA mixer devices with their simple elements loaded and lists the control devices to try:
 * AlsaMixerDevices names the cards, Open attaches and loads one, and Find, Elements and Update
 * work on that handle until the object is destroyed.
 */
#include "outside/audio/alsa_mixer_device.h"

namespace zv::av {
namespace {

// The library prints its errors to standard error; a missing card is an
// ordinary outcome here, reported by return values.
void Quiet(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

std::unique_ptr<AlsaMixerDevice> AlsaMixerDevice::Open(const std::string& device) {
    // The handler applies to the whole process and is set again on each open; it only silences the
    // library's own printing.
    snd_lib_error_set_handler(Quiet);
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) return nullptr;
    // Simple elements must be registered before the load, or Find and Elements see none; any
    // failed step closes the half-made handle.
    if (snd_mixer_attach(mixer, device.c_str()) < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return nullptr;
    }
    return std::unique_ptr<AlsaMixerDevice>(new AlsaMixerDevice(mixer));
}

AlsaMixerDevice::~AlsaMixerDevice() { snd_mixer_close(mixer_); }

snd_mixer_elem_t* AlsaMixerDevice::Find(const char* name) const {
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, name);
    return snd_mixer_find_selem(mixer_, id);
}

std::vector<snd_mixer_elem_t*> AlsaMixerDevice::Elements() const {
    std::vector<snd_mixer_elem_t*> elements;
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(mixer_); e; e = snd_mixer_elem_next(e))
        if (snd_mixer_selem_is_active(e)) elements.push_back(e);
    return elements;
}

void AlsaMixerDevice::Update() { snd_mixer_handle_events(mixer_); }

std::vector<std::string> AlsaMixerDevices(int limit) {
    std::vector<std::string> devices;
    // snd_card_next starts from -1 and sets card to -1 after the last card, so two cards with
    // limit 5 give "hw:0" and "hw:1".
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0 && int(devices.size()) < limit;)
        devices.push_back("hw:" + std::to_string(card));
    if (devices.empty()) devices.push_back("default");
    return devices;
}

}  // namespace zv::av
