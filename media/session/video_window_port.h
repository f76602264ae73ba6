#pragma once
// What the media driver needs of a video window and of the room's window pool.
// The video windows implement it; the driver attaches a window's notifies to
// the engine and tells the window whom it shows.
#include <cstdint>
#include <string>

#include "outside/avmodule/av_notify.h"

namespace zv::media {

enum class VideoWindowKind { Public = 1, Private = 2 };

class IVideoWindow {
public:
    // Where the engine delivers this window's pictures and sound. The capture
    // notify is used when the window shows the own user.
    virtual av::IVideoPlayDataNotify* VideoNotify() = 0;
    virtual av::IAudioPlayDataNotify* AudioNotify() = 0;
    virtual av::IAudioCapDataNotify* AudioCapNotify() = 0;

    // The user shown (name label, meter started); the nickname in UTF-8.
    virtual void ShowUser(std::uint32_t userId, const std::string& nickname) = 0;
    virtual std::uint32_t ShownUser() const = 0;
    // The microphone indicator: on when the shown user's microphone is off.
    virtual void SetMicMuted(bool muted) = 0;
    // The camera indicator: on when the shown user's camera is not sent.
    virtual void SetCameraOff(bool off) = 0;
    // A private window stays hidden while a secret-mic holder has not yet
    // accepted the watch request.
    virtual void SetVisible(bool visible) = 0;

protected:
    ~IVideoWindow() = default;
};

class IVideoWindowPool {
public:
    // The window of public mic position 0..2; nullptr when the layout has no
    // such position.
    virtual IVideoWindow* PublicWindow(int position) = 0;
    // A private window for `userId`: the one showing him, else a free one, else
    // one reused from the pool (the caller stops the media of whoever it showed).
    virtual IVideoWindow* PrivateWindow(std::uint32_t userId) = 0;
    // The window (public or private) showing `userId`, nullptr when none.
    virtual IVideoWindow* FindWindow(std::uint32_t userId) = 0;
    virtual VideoWindowKind KindOf(const IVideoWindow* window) const = 0;
    // Empties the window (and returns a private one to the pool).
    virtual void Free(IVideoWindow* window) = 0;

protected:
    ~IVideoWindowPool() = default;
};

}  // namespace zv::media
