#pragma once
// One ALSA mixer (a control device such as "hw:0") with its simple
// elements loaded; closed with the object.
#include <alsa/asoundlib.h>

#include <memory>
#include <string>
#include <vector>

namespace zv::av {

class AlsaMixerDevice {
public:
    // nullptr when the device cannot be opened or loaded.
    static std::unique_ptr<AlsaMixerDevice> Open(const std::string& device);
    ~AlsaMixerDevice();
    AlsaMixerDevice(const AlsaMixerDevice&) = delete;
    AlsaMixerDevice& operator=(const AlsaMixerDevice&) = delete;

    // The simple element `name` (index 0), or nullptr.
    snd_mixer_elem_t* Find(const char* name) const;
    std::vector<snd_mixer_elem_t*> Elements() const;
    // Takes in changes made elsewhere since the last call.
    void Update();

private:
    explicit AlsaMixerDevice(snd_mixer_t* mixer) : mixer_(mixer) {}
    snd_mixer_t* mixer_;
};

// The control devices to try: one per sound card ("hw:N", at most `limit`),
// else "default" (which a plugin may serve).
std::vector<std::string> AlsaMixerDevices(int limit);

}  // namespace zv::av
