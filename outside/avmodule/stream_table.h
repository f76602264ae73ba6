#pragma once
// Who gets what the engine decodes and captures, and how each received stream
// is treated. Control calls come from the GUI thread, deliveries from the
// engine's streaming threads; a notify is called under the table's lock, so
// once a Remove or Set(nullptr) returns, that notify is never called again.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "outside/avmodule/av_notify.h"

namespace zv::av {

struct ReceiverSettings {
    int bufferMs = 1000;
    bool arq = false;
};

class CStreamTable {
public:
    void SetLocalVideo(IVideoPlayDataNotify* notify);
    void SetLocalAudio(IAudioCapDataNotify* notify);
    void SetVideo(std::uint32_t userId, IVideoPlayDataNotify* notify, int queued);
    void SetAudio(std::uint32_t userId, IAudioPlayDataNotify* notify);
    void RemoveVideo(std::uint32_t userId);
    void RemoveAudio(std::uint32_t userId);

    void SetReceiver(std::uint32_t userId, int payload, int bufferMs);
    void SetArq(std::uint32_t userId, int payload, bool on);
    void RemoveReceiver(std::uint32_t userId, int payload);
    void ClearReceivers();
    ReceiverSettings Receiver(std::uint32_t userId, int payload) const;

    // The rate of decoded and captured sound (InitAudioCap).
    void SetAudioRate(int rate);
    int AudioRate() const;

    void SetMuted(std::uint32_t userId, bool muted);
    void SetSpeakerMuted(bool muted);
    // Whether a user's sound is withheld: speaker off, user muted, or no audio stream.
    bool Silenced(std::uint32_t userId) const;

    void DeliverLocalVideo(const std::uint8_t* pixels, int size, int width, int height);
    void DeliverLocalAudio(const std::uint8_t* samples, int size);
    void DeliverVideo(std::uint32_t userId, const std::uint8_t* pixels, int size, int width, int height);
    void DeliverAudio(std::uint32_t userId, const std::uint8_t* samples, int size);

private:
    struct Video {
        IVideoPlayDataNotify* notify;
        int queued;
    };
    mutable std::mutex mutex_;
    IVideoPlayDataNotify* localVideo_ = nullptr;
    IAudioCapDataNotify* localAudio_ = nullptr;
    std::map<std::uint32_t, Video> video_;
    std::map<std::uint32_t, IAudioPlayDataNotify*> audio_;
    std::map<std::pair<std::uint32_t, int>, ReceiverSettings> receivers_;
    std::set<std::uint32_t> muted_;
    bool speakerMuted_ = false;
    int audioRate_ = 32000;
};

}  // namespace zv::av
