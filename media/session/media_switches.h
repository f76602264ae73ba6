#pragma once
// The media switches the room's buttons, the video windows' toolbars and the
// media settings call; the media driver implements them. Each does nothing
// while no engine runs.
#include <cstdint>

namespace zv::media {

class IMediaSwitches {
public:
    // The own microphone (sends the own media state).
    virtual void SetMicrophoneOpen(bool open) = 0;
    // The own camera's pictures sent or withheld; the media state is sent when
    // `sendState`.
    virtual void SetCameraSending(bool on, bool sendState) = 0;
    virtual void SetSpeakerMuted(bool muted) = 0;
    // Local mute of one user (the own id is the microphone switch). Returns
    // whether the user is silenced afterwards: a user who muted himself stays so.
    virtual bool SetUserSilenced(std::uint32_t userId, bool silenced) = 0;
    // Another user's pictures received or not; his sound is not affected.
    virtual void WatchPictures(std::uint32_t userId, bool on) = 0;
    // The camera chosen in the video settings (UserEnv::drvindex) is opened.
    virtual void CameraChanged() = 0;
    // The network line (UserEnv::netmode) changed: the media server is switched.
    virtual void NetworkLineChanged() = 0;

protected:
    ~IMediaSwitches() = default;
};

}  // namespace zv::media
