#pragma once
// CMediaDriver: the room's audio/video engine (one per room window) and the
// engine calls of each media moment: the room's start and end, the own user
// publishing while he holds a microphone, other holders' streams received into
// video windows, and the switches. Every call does nothing while no engine runs.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "config/user/user_env.h"
#include "media/session/media_requests.h"
#include "media/session/media_servers.h"
#include "media/session/media_switches.h"
#include "media/session/video_window_port.h"
#include "outside/avmodule/av_module.h"
#include "outside/avmodule/cam_helpers.h"
#include "room/user_list/room_user.h"

namespace zv {
struct RoomContext;
}

namespace zv::media {

using EngineFactory = std::function<std::unique_ptr<av::IAVModuleMgr>()>;
using CameraFactory = std::function<std::unique_ptr<av::ICameraHelper>()>;

// Capture sizes: the usual one, and the large picture of public position 0
// in the large-picture layout.
struct CaptureSize {
    int width, height;
};
constexpr CaptureSize kCaptureSize{224, 176};
constexpr CaptureSize kLargeCaptureSize{320, 240};
constexpr int kLargePictureLayout = 3;

class CMediaDriver final : public IMediaSwitches {
public:
    CMediaDriver(RoomContext& room, UserEnv& env, IMediaRequests& requests);
    ~CMediaDriver();

    void SetEngineFactory(EngineFactory factory) { engineFactory_ = std::move(factory); }
    void SetCameraFactory(CameraFactory factory) { cameraFactory_ = std::move(factory); }
    void SetWindowPool(IVideoWindowPool* pool) { pool_ = pool; }
    // Whether the login chose the network line automatically.
    std::function<bool()> automaticLine;

    bool HasEngine() const { return engine_ != nullptr; }
    av::IAVModuleMgr* Engine() { return engine_.get(); }

    // The join succeeded: switches reset, engine created and pointed at the
    // media server, camera and microphone prepared, the own media state sent.
    void StartRoom();
    // The room closes: engine emptied and deleted, every window freed.
    void EndRoom();
    // The room server renewed the media server text (already stored).
    void MediaServersRenewed();

    // The own user on public position `position` (0..2) or on a private,
    // secret or charge mic: his camera and microphone published.
    void StartOwnPublic(int position);
    void StartOwnPrivate();
    void StopOwn();

    // Another user on public position `position`: shown there and received.
    void StartOtherPublic(const RoomUser& user, int position);
    // Another user's private window with his streams attached: received at
    // once, or (when `ask`) a watch request sent, the window hidden while
    // `hidden`. The user shown in a reused window is stopped first.
    void StartOtherPrivate(const RoomUser& user, bool ask, bool hidden);
    void StopOther(std::uint32_t userId);
    // The user's receivers (pictures and sound, retransmission on), once.
    void Receive(std::uint32_t userId);
    void ShowWindowOf(std::uint32_t userId);
    // Every other user's media stopped (channel change).
    void StopOthers();

    bool IsShown(std::uint32_t userId) const;
    bool IsShownPublic(std::uint32_t userId) const;
    // Public windows showing somebody.
    int PublicWindowsInUse() const;
    void SetMicIndicator(std::uint32_t userId, bool muted);
    void SetCameraIndicator(std::uint32_t userId, bool off);
    bool Publishing() const { return env_.publishing != 0; }

    // The own microphone switched off before taking a mic or because he is on one.
    void SendMediaState();

    // IMediaSwitches
    void SetMicrophoneOpen(bool open) override;
    void SetCameraSending(bool on, bool sendState) override;
    void SetSpeakerMuted(bool muted) override;
    bool SetUserSilenced(std::uint32_t userId, bool silenced) override;
    void WatchPictures(std::uint32_t userId, bool on) override;
    void CameraChanged() override;
    void NetworkLineChanged() override;

private:
    struct Watched {
        IVideoWindow* window = nullptr;
        bool receiving = false;
    };

    MediaServer CurrentServer() const;
    // Opens the chosen camera at `size`; cameraReady tells whether it opened.
    void OpenCamera(CaptureSize size);
    void CloseCamera();
    void StartSending(IVideoWindow* window);
    // Empties `window` of whoever it shows, with his media.
    void Vacate(IVideoWindow* window);
    void Attach(const RoomUser& user, IVideoWindow* window);
    void AddReceiver(std::uint32_t userId, int payload);
    void FreeWindow(IVideoWindow* window);

    RoomContext& room_;
    UserEnv& env_;
    IMediaRequests& requests_;
    EngineFactory engineFactory_;
    CameraFactory cameraFactory_;
    IVideoWindowPool* pool_ = nullptr;
    std::unique_ptr<av::IAVModuleMgr> engine_;
    IVideoWindow* ownWindow_ = nullptr;
    std::map<std::uint32_t, Watched> watched_;
    std::set<std::uint32_t> silenced_;  // users muted locally
};

}  // namespace zv::media
