/*
 * Stand in for the media driver's engine, room requests, cameras and video windows. Every
 * RecordingEngine and RecordingRequests call appends a string made by Call to one shared CallLog,
 * so a test can compare a single ordered list across both. The engine resolves notify pointers
 * through FakePool::NameOf, so the log names a window such as "pri0" and not an address.
 * FakeWindow keeps what the driver set on it and counts the data it receives. FakePool hands
 * windows out by position or by user and resets them on Free.
 */
#pragma once
// Test doubles of the media driver's outside: an engine and room requests
// that write each call with its arguments into one ordered log, cameras by
// name, and a window pool of named windows.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/session/media_requests.h"
#include "media/session/video_window_port.h"
#include "outside/avmodule/av_module.h"
#include "outside/avmodule/cam_helpers.h"

namespace zv::testing {

using CallLog = std::vector<std::string>;

// Formats "name(a,b,...)", appending string-like arguments as they are and passing the others
// through std::to_string. For example, Call("SetMic", 20001, 0, 0, 1, 2) gives
// "SetMic(20001,0,0,1,2)", and Call("Init") gives "Init()".
template <typename... Args>
std::string Call(const char* name, const Args&... args) {
    std::string text = std::string(name) + "(";
    bool first = true;
    // The first flag puts commas only between arguments, never before the first one.
    auto add = [&](const auto& a) {
        if (!first) text += ",";
        first = false;
        // Arguments of uint8_t type take the to_string branch, so a state of 1 is logged as "1"
        // and not as a raw character.
        if constexpr (std::is_convertible_v<decltype(a), std::string>) text += a;
        else text += std::to_string(a);
    };
    (add(args), ...);
    return text + ")";
}

// A video window that names itself in the log and counts what it receives.
class FakeWindow final : public media::IVideoWindow,
                         public av::IVideoPlayDataNotify,
                         public av::IAudioPlayDataNotify,
                         public av::IAudioCapDataNotify {
public:
    // The name identifies the window in the log, and KindOf depends on its "pub" prefix.
    explicit FakeWindow(std::string name) : name(std::move(name)) {}
    // The window returns itself for all three notify kinds, which is what lets NameOf match any of
    // them back to this window.
    av::IVideoPlayDataNotify* VideoNotify() override { return this; }
    av::IAudioPlayDataNotify* AudioNotify() override { return this; }
    av::IAudioCapDataNotify* AudioCapNotify() override { return this; }
    void ShowUser(std::uint32_t userId, const std::string& nickname) override {
        shown = userId;
        nick = nickname;
    }
    std::uint32_t ShownUser() const override { return shown; }
    void SetMicMuted(bool muted) override { micMuted = muted; }
    void SetCameraOff(bool off) override { cameraOff = off; }
    void SetVisible(bool isVisible) override { visible = isVisible; }
    // Only counts calls; the picture and sound data are ignored.
    void OnVideoPlayData(int, const std::uint8_t*, int, int, int) override { ++pictures; }
    void OnAudioPlayData(const std::uint8_t*, int) override { ++sounds; }
    void OnAudioCapData(const std::uint8_t*, int) override { ++sounds; }

    std::string name;
    std::uint32_t shown = 0;
    std::string nick;
    bool micMuted = false;
    bool cameraOff = false;
    bool visible = false;
    // Written by the engine's threads.
    std::atomic<int> pictures = 0, sounds = 0;
};

// Public windows 0..2 (the third only in the large-picture layout) and four private ones.
class FakePool : public media::IVideoWindowPool {
public:
    // Enter sets this to 2 or 3; positions from publicCount upward are refused even though publics
    // holds three windows.
    int publicCount = 2;
    std::array<FakeWindow, 3> publics{FakeWindow("pub0"), FakeWindow("pub1"), FakeWindow("pub2")};
    std::array<FakeWindow, 4> privates{FakeWindow("pri0"), FakeWindow("pri1"), FakeWindow("pri2"), FakeWindow("pri3")};

    // Returns nullptr outside 0..publicCount-1. For example, with publicCount 2, position 2 gives
    // nullptr and not pub2.
    media::IVideoWindow* PublicWindow(int position) override {
        return position >= 0 && position < publicCount ? &publics[position] : nullptr;
    }
    // Prefers the window already showing this user, then the first free one (shown 0), and
    // otherwise reuses pri0. With all four windows showing other users, a fifth user gets pri0.
    media::IVideoWindow* PrivateWindow(std::uint32_t userId) override {
        for (auto& w : privates)
            if (w.shown == userId) return &w;
        for (auto& w : privates)
            if (w.shown == 0) return &w;
        return &privates[0];
    }
    // Searches the public windows before the private ones and returns the first match. An id of 0
    // therefore matches the first free window.
    media::IVideoWindow* FindWindow(std::uint32_t userId) override {
        for (auto* w : All())
            if (w->shown == userId) return w;
        return nullptr;
    }
    media::VideoWindowKind KindOf(const media::IVideoWindow* window) const override {
        // The static_cast assumes the window came from this pool; any other IVideoWindow would be
        // misread.
        const auto* w = static_cast<const FakeWindow*>(window);
        return w->name.starts_with("pub") ? media::VideoWindowKind::Public : media::VideoWindowKind::Private;
    }
    // Clears only the shown user and visibility; the nickname, mic and camera marks, and the
    // counters stay as they were.
    void Free(media::IVideoWindow* window) override {
        auto* w = static_cast<FakeWindow*>(window);
        w->shown = 0;
        w->visible = false;
    }
    std::vector<FakeWindow*> All() {
        std::vector<FakeWindow*> all;
        for (auto& w : publics) all.push_back(&w);
        for (auto& w : privates) all.push_back(&w);
        return all;
    }
    // Compares the pointer against each of the three base-class views, because a FakeWindow's
    // bases sit at different addresses. A null pointer gives "none" and an unknown one gives "?".
    std::string NameOf(const void* notify) {
        for (auto* w : All())
            if (notify == static_cast<av::IVideoPlayDataNotify*>(w) ||
                notify == static_cast<av::IAudioPlayDataNotify*>(w) || notify == static_cast<av::IAudioCapDataNotify*>(w))
                return w->name;
        return notify ? "?" : "none";
    }
};

// Each method only appends its call to the log; InitVideoCap2 is the only one that returns a
// value.
class RecordingEngine final : public av::IAVModuleMgr {
public:
    RecordingEngine(CallLog& log, FakePool& pool, int cameraResult) : log_(log), pool_(pool), cameraResult_(cameraResult) {}
    // Destruction is logged too, so a test can see where in the sequence the driver released the
    // engine.
    ~RecordingEngine() override { log_.push_back("~engine"); }

    void Init() override { log_.push_back(Call("Init")); }
    void CreateRTPSession(int mode) override { log_.push_back(Call("CreateRTPSession", mode)); }
    void SetServerAddr2(const std::string& host, int port, int mode) override {
        log_.push_back(Call("SetServerAddr2", host, port, mode));
    }
    void StartRTPSession() override { log_.push_back(Call("StartRTPSession")); }
    void StopRTPSession() override { log_.push_back(Call("StopRTPSession")); }
    int InitVideoCap2(int kind, int w, int h, int rate, int bitrate, const std::string& name, int flags) override {
        log_.push_back(Call("InitVideoCap2", kind, w, h, rate, bitrate, name, flags));
        // Returns the camera result fixed at construction, which is the fixture's cameraResult at
        // the time the factory ran.
        return cameraResult_;
    }
    void StartVideoCap() override { log_.push_back(Call("StartVideoCap")); }
    void StopVideoCap() override { log_.push_back(Call("StopVideoCap")); }
    void UninitVideoCap() override { log_.push_back(Call("UninitVideoCap")); }
    void InitAudioCap(int rate) override { log_.push_back(Call("InitAudioCap", rate)); }
    void StartAudioCap() override { log_.push_back(Call("StartAudioCap")); }
    void StopAudioCap() override { log_.push_back(Call("StopAudioCap")); }
    void SetMediaRTPparam(int kind, std::uint32_t id, int payload) override {
        log_.push_back(Call("SetMediaRTPparam", kind, id, payload));
    }
    void SetEnableSendMedia(int kind, int enable) override { log_.push_back(Call("SetEnableSendMedia", kind, enable)); }
    void AddRTPSender(int mode, std::uint32_t id, int payload, int a, int b, int c, int d, int e) override {
        log_.push_back(Call("AddRTPSender", mode, id, payload, a, b, c, d, e));
    }
    void ResetRTPSender(std::uint32_t id, int payload, int mode) override {
        log_.push_back(Call("ResetRTPSender", id, payload, mode));
    }
    void DelRTPSender(std::uint32_t id, int payload) override { log_.push_back(Call("DelRTPSender", id, payload)); }
    void AddVideoStream0(av::IVideoPlayDataNotify* n) override { log_.push_back(Call("AddVideoStream0", pool_.NameOf(n))); }
    void AddAudioStream0(av::IAudioCapDataNotify* n) override { log_.push_back(Call("AddAudioStream0", pool_.NameOf(n))); }
    void AddVideoStream(std::uint32_t id, int mode, av::IVideoPlayDataNotify* n, int queued) override {
        log_.push_back(Call("AddVideoStream", id, mode, pool_.NameOf(n), queued));
    }
    void AddAudioStream(std::uint32_t id, int mode, av::IAudioPlayDataNotify* n) override {
        log_.push_back(Call("AddAudioStream", id, mode, pool_.NameOf(n)));
    }
    void DelVideoStream(std::uint32_t id) override { log_.push_back(Call("DelVideoStream", id)); }
    void DelAudioStream(std::uint32_t id) override { log_.push_back(Call("DelAudioStream", id)); }
    void AddRTPRecver(int mode, std::uint32_t id, int payload, int ms) override {
        log_.push_back(Call("AddRTPRecver", mode, id, payload, ms));
    }
    void SetRTPRecverARQMode(std::uint32_t id, int payload, int on) override {
        log_.push_back(Call("SetRTPRecverARQMode", id, payload, on));
    }
    void DelRTPRecver(std::uint32_t id, int payload) override { log_.push_back(Call("DelRTPRecver", id, payload)); }
    void AddAudioMuters(std::uint32_t id) override { log_.push_back(Call("AddAudioMuters", id)); }
    void RemoveAudioMuters(std::uint32_t id) override { log_.push_back(Call("RemoveAudioMuters", id)); }
    void SetMuteSpeaker(int muted) override { log_.push_back(Call("SetMuteSpeaker", muted)); }
    void UnRegisterAllSender() override { log_.push_back(Call("UnRegisterAllSender")); }
    void UnSubscribeAllRecver() override { log_.push_back(Call("UnSubscribeAllRecver")); }
    void Destroy() override { log_.push_back(Call("Destroy")); }

private:
    CallLog& log_;
    FakePool& pool_;
    int cameraResult_;
};

// Lists the given camera names; Connect always fails and the other methods do nothing.
class FakeCameras final : public av::ICameraHelper {
public:
    explicit FakeCameras(std::vector<std::string> names) : names_(std::move(names)) {}
    void SetConfig(int, int, int) override {}
    // Returns the same names whatever the argument.
    std::vector<std::string> getDeviceList(int) override { return names_; }
    bool Connect(int, const std::string&, av::IVideoCaptureNotify*) override { return false; }
    void StartCapture() override {}
    void StopCapture() override {}
    void UninitDevice() override {}

private:
    std::vector<std::string> names_;
};

// Logs each room request into the same log as the engine, so request and engine calls can be
// checked in one order.
class RecordingRequests final : public media::IMediaRequests {
public:
    explicit RecordingRequests(CallLog& log) : log_(log) {}
    void SetMic(std::uint32_t target, std::uint16_t p1, std::uint16_t p2, std::uint8_t state,
                std::uint8_t slot) override {
        log_.push_back(Call("SetMic", target, p1, p2, state, slot));
    }
    void ConnectPrivate(std::uint32_t holder, std::uint8_t op) override {
        log_.push_back(Call("ConnectPrivate", holder, op));
    }
    void AcceptConnect(std::uint32_t requester) override { log_.push_back(Call("AcceptConnect", requester)); }
    void RefuseConnect(std::uint32_t requester) override { log_.push_back(Call("RefuseConnect", requester)); }
    void MediaState(std::uint8_t audio, std::uint8_t video) override {
        log_.push_back(Call("MediaState", audio, video));
    }

private:
    CallLog& log_;
};

}  // namespace zv::testing
