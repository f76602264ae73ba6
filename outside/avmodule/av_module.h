#pragma once
// The audio/video engine as the room window drives it: one per room window,
// every operation called on the GUI thread. Streams are named by the sending
// user's id; media kind 1 is audio and 2 video; RTP payload 97 is audio and
// 99 video. The meaning of the bare numbers the room passes is documented by
// the engine that implements this (outside/avmodule/README.md).
#include <cstdint>
#include <memory>
#include <string>

#include "outside/avmodule/av_notify.h"

namespace zv::av {

constexpr int kMediaAudio = 1;
constexpr int kMediaVideo = 2;
constexpr int kPayloadAudio = 97;
constexpr int kPayloadVideo = 99;

class IAVModuleMgr {
public:
    virtual ~IAVModuleMgr() = default;

    virtual void Init() = 0;
    virtual void CreateRTPSession(int mode) = 0;
    virtual void SetServerAddr2(const std::string& host, int port, int mode) = 0;
    virtual void StartRTPSession() = 0;
    virtual void StopRTPSession() = 0;

    // Returns 1 when the camera opened.
    virtual int InitVideoCap2(int kind, int width, int height, int rate, int bitrate,
                              const std::string& cameraName, int flags) = 0;
    virtual void StartVideoCap() = 0;
    virtual void StopVideoCap() = 0;
    virtual void UninitVideoCap() = 0;

    virtual void InitAudioCap(int sampleRate) = 0;
    virtual void StartAudioCap() = 0;
    virtual void StopAudioCap() = 0;

    virtual void SetMediaRTPparam(int kind, std::uint32_t ownId, int payload) = 0;
    virtual void SetEnableSendMedia(int kind, int enable) = 0;

    // Sender values as the room passes them: video 10, 1, 13, 10, 2; audio 10, 1, 7, 5, 2.
    virtual void AddRTPSender(int mode, std::uint32_t ownId, int payload, int a, int b, int c, int d,
                              int e) = 0;
    virtual void ResetRTPSender(std::uint32_t ownId, int payload, int mode) = 0;
    virtual void DelRTPSender(std::uint32_t ownId, int payload) = 0;

    // Local preview and local sound; nullptr detaches.
    virtual void AddVideoStream0(IVideoPlayDataNotify* notify) = 0;
    virtual void AddAudioStream0(IAudioCapDataNotify* notify) = 0;
    virtual void AddVideoStream(std::uint32_t userId, int mode, IVideoPlayDataNotify* notify,
                                int queued) = 0;
    virtual void AddAudioStream(std::uint32_t userId, int mode, IAudioPlayDataNotify* notify) = 0;
    virtual void DelVideoStream(std::uint32_t userId) = 0;
    virtual void DelAudioStream(std::uint32_t userId) = 0;

    virtual void AddRTPRecver(int mode, std::uint32_t userId, int payload, int bufferMs) = 0;
    virtual void SetRTPRecverARQMode(std::uint32_t userId, int payload, int on) = 0;
    virtual void DelRTPRecver(std::uint32_t userId, int payload) = 0;

    virtual void AddAudioMuters(std::uint32_t userId) = 0;
    virtual void RemoveAudioMuters(std::uint32_t userId) = 0;
    virtual void SetMuteSpeaker(int muted) = 0;

    virtual void UnRegisterAllSender() = 0;
    virtual void UnSubscribeAllRecver() = 0;
    virtual void Destroy() = 0;
};

// Makes the engine the program uses; tests substitute their own.
std::unique_ptr<IAVModuleMgr> CreateAVModuleMgr();

}  // namespace zv::av
