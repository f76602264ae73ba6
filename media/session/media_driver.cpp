/*
 * Drives the audio-video engine for the room: one own stream sent into a public or private window,
 * and watched users received into pool windows, tracked in watched_. StartRoom creates and
 * addresses the engine once and EndRoom tears it down. ownWindow_ and env_.publishing mark the own
 * stream, and each watched entry's receiving flag keeps reception from being added twice. Taking a
 * window first vacates whoever it showed, and media state changes are sent through the requests
 * and mirrored on the own user's row.
 */
#include "media/session/media_driver.h"

#include "media/session/media_marks.h"
#include "platform/code_page.h"
#include "room/session/room_context.h"

namespace zv::media {
namespace {

using av::kMediaAudio;
using av::kMediaVideo;
using av::kPayloadAudio;
using av::kPayloadVideo;

constexpr int kAudioSampleRate = 32000;
constexpr int kReceiveBufferMs = 1000;

}  // namespace

CMediaDriver::CMediaDriver(RoomContext& room, UserEnv& env, IMediaRequests& requests)
    : room_(room), env_(env), requests_(requests) {}

CMediaDriver::~CMediaDriver() { EndRoom(); }

MediaServer CMediaDriver::CurrentServer() const {
    const MediaServerSlots servers = ParseMediaServers(room_.info.mediaServers);
    // The network mode and, when set, the automatic-line callback pick the slot.
    const MediaServer& chosen = servers[NetworkLine(env_.netmode, automaticLine && automaticLine())];
    // As with the room servers, an empty entry means the first.
    return chosen.port ? chosen : servers[0];
}

void CMediaDriver::StartRoom() {
    // Each room starts with the microphone muted and the speaker and camera on.
    env_.micMuted = 1;
    env_.speakerMuted = 0;
    env_.videoOff = 0;
    const std::uint32_t ownId = room_.users.Own().userId;
    if (engine_) {
        // A rejoin: the fresh user list brings the holders again.
        StopOwn();
        StopOthers();
    } else if (engineFactory_) {
        env_.cameraReady = 0;
        engine_ = engineFactory_();
        engine_->Init();
        engine_->CreateRTPSession(0);
        const MediaServer server = CurrentServer();
        engine_->SetServerAddr2(server.host, server.port, 1);
        engine_->StartRTPSession();
        // The camera opens after the session starts, at the normal capture size.
        OpenCamera(kCaptureSize);
        engine_->InitAudioCap(kAudioSampleRate);
    }
    if (engine_) {
        // The own id is set as the source of both streams on every start, rejoins included.
        engine_->SetMediaRTPparam(kMediaVideo, ownId, kPayloadVideo);
        engine_->SetMediaRTPparam(kMediaAudio, ownId, kPayloadAudio);
    }
    // The state is sent even when there is no engine.
    SendMediaState();
}

void CMediaDriver::EndRoom() {
    // Capture, senders and receivers stop before the session and the engine go.
    if (engine_) {
        engine_->StopVideoCap();
        engine_->StopAudioCap();
        engine_->UnRegisterAllSender();
        engine_->UnSubscribeAllRecver();
        engine_->StopRTPSession();
        engine_->Destroy();
        engine_.reset();
    }
    // Windows go back to the pool and every silenced id is forgotten, so a later room starts with
    // no windows and no mutes.
    FreeWindow(ownWindow_);
    ownWindow_ = nullptr;
    for (auto& [id, w] : watched_) FreeWindow(w.window);
    watched_.clear();
    silenced_.clear();
    env_.publishing = 0;
    env_.cameraReady = 0;
}

void CMediaDriver::MediaServersRenewed() {
    // New addresses are applied without restarting the session, whereas a line change restarts the
    // session around the new address.
    if (!engine_) return;
    const MediaServer server = CurrentServer();
    engine_->SetServerAddr2(server.host, server.port, 1);
}

void CMediaDriver::NetworkLineChanged() {
    if (!engine_) return;
    engine_->StopRTPSession();
    const MediaServer server = CurrentServer();
    engine_->SetServerAddr2(server.host, server.port, 1);
    engine_->StartRTPSession();
}

void CMediaDriver::OpenCamera(CaptureSize size) {
    // engine_ must exist when this is called. cameraReady stays 0 with no helper, no device or a
    // failed init, and an out-of-range drvindex falls back to device 0.
    env_.cameraReady = 0;
    std::unique_ptr<av::ICameraHelper> cameras = cameraFactory_ ? cameraFactory_() : nullptr;
    if (!cameras) return;
    const auto names = cameras->getDeviceList(1);
    if (!names.empty()) {
        const auto chosen = env_.drvindex >= 0 && std::size_t(env_.drvindex) < names.size() ? env_.drvindex : 0;
        // The camera counts as ready only when InitVideoCap2 returns exactly 1.
        env_.cameraReady = engine_->InitVideoCap2(3, size.width, size.height, 13, 96000, names[chosen], 1) == 1;
    }
    // The helper is used only to list devices and is released after each open.
    cameras->UninitDevice();
}

void CMediaDriver::CloseCamera() {
    engine_->StopVideoCap();
    engine_->UninitVideoCap();
}

void CMediaDriver::CameraChanged() {
    if (!engine_) return;
    CloseCamera();
    OpenCamera(kCaptureSize);
    // Capture restarts only while the own stream is being sent.
    if (env_.publishing) engine_->StartVideoCap();
}

void CMediaDriver::StartSending(IVideoWindow* window) {
    const RoomUser& me = room_.users.Own();
    // Sending of each medium follows the current mute flags. Video capture starts regardless, but
    // audio capture starts only with the microphone open.
    if (!env_.videoOff) engine_->SetEnableSendMedia(kMediaVideo, 1);
    if (!env_.micMuted) engine_->SetEnableSendMedia(kMediaAudio, 1);
    // Without a window, both streams are attached to null.
    engine_->AddVideoStream0(window ? window->VideoNotify() : nullptr);
    engine_->AddAudioStream0(window ? window->AudioCapNotify() : nullptr);
    engine_->AddRTPSender(0, me.userId, kPayloadVideo, 10, 1, 13, 10, 2);
    engine_->ResetRTPSender(me.userId, kPayloadVideo, 1);
    engine_->AddRTPSender(0, me.userId, kPayloadAudio, 10, 1, 7, 5, 2);
    engine_->ResetRTPSender(me.userId, kPayloadAudio, 1);
    // publishing is set here, and StartOwnPublic and StartOwnPrivate test it to keep to a single
    // own stream.
    env_.publishing = 1;
    engine_->StartVideoCap();
    if (!env_.micMuted) engine_->StartAudioCap();
    ownWindow_ = window;
    if (window) {
        window->ShowUser(me.userId, WideToUtf8(me.nicknameWide));
        window->SetMicMuted(env_.micMuted != 0);
        window->SetCameraOff(env_.videoOff != 0);
        window->SetVisible(true);
    }
}

void CMediaDriver::StartOwnPublic(int position) {
    // Nothing happens without an engine or while already sending.
    if (!engine_ || env_.publishing) return;
    IVideoWindow* window = pool_ ? pool_->PublicWindow(position) : nullptr;
    // Whoever the window showed is stopped first, whether it was the own stream or a watched user.
    Vacate(window);
    // The first public window in the large-picture layout reopens the camera at the large capture
    // size.
    if (position == 0 && room_.state.layoutStyle == kLargePictureLayout) {
        CloseCamera();
        OpenCamera(kLargeCaptureSize);
    }
    StartSending(window);
}

void CMediaDriver::StartOwnPrivate() {
    if (!engine_ || env_.publishing) return;
    IVideoWindow* window = pool_ ? pool_->PrivateWindow(room_.users.Own().userId) : nullptr;
    Vacate(window);
    StartSending(window);
}

void CMediaDriver::StopOwn() {
    // publishing is cleared first; when not sending, nothing happens.
    if (!engine_ || !env_.publishing) return;
    env_.publishing = 0;
    engine_->StopAudioCap();
    engine_->StopVideoCap();
    engine_->AddVideoStream0(nullptr);
    engine_->AddAudioStream0(nullptr);
    const std::uint32_t ownId = room_.users.Own().userId;
    engine_->DelRTPSender(ownId, kPayloadVideo);
    engine_->DelRTPSender(ownId, kPayloadAudio);
    FreeWindow(ownWindow_);
    ownWindow_ = nullptr;
}

void CMediaDriver::Vacate(IVideoWindow* window) {
    // ShownUser 0 means the window is empty. The own window stops the own stream and a watched one
    // its receiver; any other occupant just frees the window.
    if (!window || window->ShownUser() == 0) return;
    const std::uint32_t shown = window->ShownUser();
    if (window == ownWindow_) StopOwn();
    else if (watched_.contains(shown)) StopOther(shown);
    else FreeWindow(window);
}

void CMediaDriver::Attach(const RoomUser& user, IVideoWindow* window) {
    // The entry starts as not receiving, so Receive adds the receivers later, directly or after
    // consent.
    watched_[user.userId] = Watched{window, false};
    window->ShowUser(user.userId, WideToUtf8(user.nicknameWide));
    window->SetMicMuted(user.Has(kMicrophoneOff));
    window->SetCameraOff(user.Has(kCameraOff));
    engine_->AddVideoStream(user.userId, 1, window->VideoNotify(), 1);
    engine_->AddAudioStream(user.userId, 1, window->AudioNotify());
    // A mute set earlier by SetUserSilenced carries over to the new stream.
    if (silenced_.contains(user.userId)) engine_->AddAudioMuters(user.userId);
}

void CMediaDriver::StartOtherPublic(const RoomUser& user, int position) {
    if (!engine_ || !pool_ || watched_.contains(user.userId)) return;
    // Only users of the own channel get a public window.
    if (user.channelId != room_.users.Own().channelId) return;
    IVideoWindow* window = pool_->PublicWindow(position);
    if (!window) return;
    Vacate(window);
    Attach(user, window);
    window->SetVisible(true);
    // No consent is awaited here: the connect call goes out and reception starts at once.
    requests_.ConnectPrivate(user.userId, 1);
    Receive(user.userId);
}

void CMediaDriver::StartOtherPrivate(const RoomUser& user, bool ask, bool hidden) {
    if (!engine_ || !pool_ || watched_.contains(user.userId)) return;
    IVideoWindow* window = pool_->PrivateWindow(user.userId);
    if (!window) return;
    Vacate(window);
    Attach(user, window);
    // The window is hidden only when both asking and hidden are set, and ShowWindowOf reveals it
    // later.
    window->SetVisible(!(ask && hidden));
    if (ask) requests_.ConnectPrivate(user.userId, 1);
    else Receive(user.userId);
}

void CMediaDriver::AddReceiver(std::uint32_t userId, int payload) {
    // Each receiver buffers kReceiveBufferMs, 1000 ms, with ARQ mode 1 set.
    engine_->AddRTPRecver(0, userId, payload, kReceiveBufferMs);
    engine_->SetRTPRecverARQMode(userId, payload, 1);
}

void CMediaDriver::Receive(std::uint32_t userId) {
    auto it = watched_.find(userId);
    // The receiving flag makes this do nothing for users already receiving or not watched.
    if (!engine_ || it == watched_.end() || it->second.receiving) return;
    it->second.receiving = true;
    AddReceiver(userId, kPayloadVideo);
    AddReceiver(userId, kPayloadAudio);
}

void CMediaDriver::ShowWindowOf(std::uint32_t userId) {
    if (auto it = watched_.find(userId); it != watched_.end()) it->second.window->SetVisible(true);
}

void CMediaDriver::StopOther(std::uint32_t userId) {
    auto it = watched_.find(userId);
    if (it == watched_.end()) return;
    IVideoWindow* window = it->second.window;
    // The entry is erased before the engine calls, so StopOthers' loop always moves on; the
    // ConnectPrivate call is sent even without an engine.
    watched_.erase(it);
    if (engine_) {
        engine_->DelRTPRecver(userId, kPayloadVideo);
        engine_->DelRTPRecver(userId, kPayloadAudio);
        engine_->DelVideoStream(userId);
        engine_->DelAudioStream(userId);
    }
    requests_.ConnectPrivate(userId, 3);
    FreeWindow(window);
}

void CMediaDriver::StopOthers() {
    while (!watched_.empty()) StopOther(watched_.begin()->first);
}

void CMediaDriver::FreeWindow(IVideoWindow* window) {
    if (window && pool_) pool_->Free(window);
}

bool CMediaDriver::IsShown(std::uint32_t userId) const {
    // The own id counts as shown only while the own window is set.
    return watched_.contains(userId) || (ownWindow_ && userId == room_.users.Own().userId);
}

bool CMediaDriver::IsShownPublic(std::uint32_t userId) const {
    // Public positions run from 0 to 2; without a pool, nobody counts as shown.
    for (int position = 0; pool_ && position < 3; ++position) {
        const IVideoWindow* window = pool_->PublicWindow(position);
        if (window && window->ShownUser() == userId) return true;
    }
    return false;
}

int CMediaDriver::PublicWindowsInUse() const {
    int used = 0;
    for (int position = 0; pool_ && position < 3; ++position) {
        const IVideoWindow* window = pool_->PublicWindow(position);
        // E.g. windows showing users 5 and 0 plus one missing window count 1.
        used += window && window->ShownUser() != 0;
    }
    return used;
}

void CMediaDriver::SetMicIndicator(std::uint32_t userId, bool muted) {
    if (auto it = watched_.find(userId); it != watched_.end()) it->second.window->SetMicMuted(muted);
}

void CMediaDriver::SetCameraIndicator(std::uint32_t userId, bool off) {
    if (auto it = watched_.find(userId); it != watched_.end()) it->second.window->SetCameraOff(off);
}

void CMediaDriver::SendMediaState() {
    // Audio is 1 when muted and 2 when open; video is 1 when off, 2 when the camera is ready and 0
    // otherwise. E.g. a muted mic with a ready camera sends 1 and 2.
    const std::uint8_t audio = env_.micMuted ? 1 : 2;
    const std::uint8_t video = env_.videoOff ? 1 : env_.cameraReady ? 2 : 0;
    requests_.MediaState(audio, video);
    // The server tells everybody but the own user: his row shows what he sent.
    SetMediaMarks(room_.users.Own(), audio, video);
    room_.userList.Repaint();
}

void CMediaDriver::SetMicrophoneOpen(bool open) {
    env_.micMuted = !open;
    if (engine_) {
        engine_->SetEnableSendMedia(kMediaAudio, open);
        // Audio capture restarts only while the own user is on a mic.
        if (!open) engine_->StopAudioCap();
        else if (room_.users.Own().Has(kOnAnyMic)) engine_->StartAudioCap();
    }
    if (ownWindow_) ownWindow_->SetMicMuted(!open);
    SendMediaState();
}

void CMediaDriver::SetCameraSending(bool on, bool sendState) {
    env_.videoOff = !on;
    if (engine_) engine_->SetEnableSendMedia(kMediaVideo, on);
    if (ownWindow_) ownWindow_->SetCameraOff(!on);
    // With sendState false, the server is not told and the own row keeps its marks.
    if (sendState) SendMediaState();
}

void CMediaDriver::SetSpeakerMuted(bool muted) {
    env_.speakerMuted = muted;
    if (engine_) engine_->SetMuteSpeaker(muted);
}

bool CMediaDriver::SetUserSilenced(std::uint32_t userId, bool silenced) {
    // For the own user, silencing means closing the microphone, and the result is what was asked.
    if (userId == room_.users.Own().userId) {
        SetMicrophoneOpen(!silenced);
        return silenced;
    }
    // A user who switched his own microphone off stays silenced.
    const RoomUser* user = room_.users.Find(userId);
    if (user && user->Has(kMicrophoneOff)) silenced = true;
    // The silenced set is kept even without an engine, so Attach can apply it to a later stream.
    if (silenced) silenced_.insert(userId);
    else silenced_.erase(userId);
    if (engine_) {
        if (silenced) engine_->AddAudioMuters(userId);
        else engine_->RemoveAudioMuters(userId);
    }
    // The returned value is the state applied, which can be true when false was asked.
    return silenced;
}

void CMediaDriver::WatchPictures(std::uint32_t userId, bool on) {
    if (!engine_) return;
    // Adds or removes only the video receiver, leaving audio, windows and watched_ as they are.
    if (on) AddReceiver(userId, kPayloadVideo);
    else engine_->DelRTPRecver(userId, kPayloadVideo);
}

}  // namespace zv::media
