#pragma once
// The audio/video engine on GStreamer: VP8 and Opus as RTP through a media
// relay (README.md beside this file says what every number selects).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "outside/avmodule/av_module.h"
#include "outside/avmodule/media_transport.h"
#include "outside/avmodule/rtp_receiver.h"
#include "outside/avmodule/sender_values.h"
#include "outside/avmodule/stream_table.h"

namespace zv::av {

class CCaptureStream;

class CAVModuleMgr final : public IAVModuleMgr {
public:
    CAVModuleMgr();
    ~CAVModuleMgr() override;

    void Init() override;
    void CreateRTPSession(int mode) override;
    void SetServerAddr2(const std::string& host, int port, int mode) override;
    void StartRTPSession() override;
    void StopRTPSession() override;

    int InitVideoCap2(int kind, int width, int height, int rate, int bitrate, const std::string& cameraName,
                      int flags) override;
    void StartVideoCap() override;
    void StopVideoCap() override;
    void UninitVideoCap() override;

    void InitAudioCap(int sampleRate) override;
    void StartAudioCap() override;
    void StopAudioCap() override;

    void SetMediaRTPparam(int kind, std::uint32_t ownId, int payload) override;
    void SetEnableSendMedia(int kind, int enable) override;

    void AddRTPSender(int mode, std::uint32_t ownId, int payload, int a, int b, int c, int d, int e) override;
    void ResetRTPSender(std::uint32_t ownId, int payload, int mode) override;
    void DelRTPSender(std::uint32_t ownId, int payload) override;

    void AddVideoStream0(IVideoPlayDataNotify* notify) override;
    void AddAudioStream0(IAudioCapDataNotify* notify) override;
    void AddVideoStream(std::uint32_t userId, int mode, IVideoPlayDataNotify* notify, int queued) override;
    void AddAudioStream(std::uint32_t userId, int mode, IAudioPlayDataNotify* notify) override;
    void DelVideoStream(std::uint32_t userId) override;
    void DelAudioStream(std::uint32_t userId) override;

    void AddRTPRecver(int mode, std::uint32_t userId, int payload, int bufferMs) override;
    void SetRTPRecverARQMode(std::uint32_t userId, int payload, int on) override;
    void DelRTPRecver(std::uint32_t userId, int payload) override;

    void AddAudioMuters(std::uint32_t userId) override;
    void RemoveAudioMuters(std::uint32_t userId) override;
    void SetMuteSpeaker(int muted) override;

    void UnRegisterAllSender() override;
    void UnSubscribeAllRecver() override;
    void Destroy() override;

    // For tests and benchmarks.
    std::optional<JitterStats> ReceiverStats(std::uint32_t userId, int payload) const;
    void RequestRelayStats() { transport_.RequestRelayStats(); }
    std::optional<std::array<std::uint32_t, relay::kStatsCount>> relayStats() const {
        return transport_.relayStats();
    }
    int relayAcknowledged() const { return transport_.acknowledged(); }
    // Pictures the own video sender put on the wire.
    long picturesSent() const { return picturesSent_; }
    // Whether the opened camera failed while capturing (pulled out, say);
    // until it is opened again no pictures are taken, the rest runs on.
    bool videoCaptureLost() const;

private:
    struct Medium {
        std::unique_ptr<CCaptureStream> capture;
        std::uint32_t ownId = 0;
        int payload = 0;
        bool senderAdded = false;
        bool enabled = false;  // SetEnableSendMedia
        SenderValues values;
    };
    Medium& medium(int kind) { return kind == kMediaAudio ? audio_ : video_; }
    Medium& mediumOfPayload(int payload) { return payload == kPayloadAudio ? audio_ : video_; }
    void BuildCapture(Medium& m, GstElement* source, const std::string& rest);
    void ApplySender(Medium& m);
    void UpdateGate(Medium& m);
    void OnKeyFrameRequest(std::uint32_t ssrc);

    CStreamTable streams_;
    CMediaTransport transport_;
    // Guards the capture pointers against the receive thread's key frame requests.
    std::mutex captureMutex_;
    Medium video_;
    Medium audio_;
    VideoCapture videoCapture_;
    // The own video stream's SSRC, read by the receive thread's key frame requests.
    std::atomic<std::uint32_t> ownVideoSsrc_{0};
    std::atomic<long> picturesSent_{0};
    bool localVideoWanted_ = false;
    bool localAudioWanted_ = false;
    bool running_ = false;
    std::unique_ptr<CRtpReceiver> receiver_;
};

}  // namespace zv::av
