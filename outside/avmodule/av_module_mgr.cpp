/*
 * Runs the engine's two media, video and audio. Each is held in a Medium that carries its capture
 * pipeline, sender id, payload and encoder values. A capture pipeline hands its RTP packets to the
 * transport and its local pictures or samples to the stream table. The receiver, made when the
 * session starts, feeds the stream table and passes key frame requests back here. A medium's
 * encoding valve opens only while the session runs, a sender is added and sending is enabled, so
 * every call that changes one of these ends in UpdateGate. Capture pointers change only under
 * captureMutex_, because the receive thread reads them.
 */
#include "outside/avmodule/av_module_mgr.h"

#include "outside/avmodule/app_sinks.h"
#include "outside/avmodule/camera_devices.h"
#include "outside/avmodule/capture_stream.h"
#include "outside/avmodule/gst_support.h"
#include "outside/avmodule/test_media.h"

namespace zv::av {

std::unique_ptr<IAVModuleMgr> CreateAVModuleMgr() { return std::make_unique<CAVModuleMgr>(); }

// GStreamer must be initialised before any element is built. Audio starts with default sender
// values until AddRTPSender replaces them.
CAVModuleMgr::CAVModuleMgr() {
    EnsureGst();
    video_.payload = kPayloadVideo;
    audio_.payload = kPayloadAudio;
    audio_.values = {10, 1, 7, 5, 2};
}

// Destroy may already have run; a second run finds the session stopped and the captures empty.
CAVModuleMgr::~CAVModuleMgr() { Destroy(); }

void CAVModuleMgr::Init() {}

// Mode 0, the only one: UDP through a media relay; the socket exists from construction.
void CAVModuleMgr::CreateRTPSession(int) {}

void CAVModuleMgr::SetServerAddr2(const std::string& host, int port, int) { transport_.SetServer(host, port); }

void CAVModuleMgr::StartRTPSession() {
    if (running_) return;
    // The receive thread reports key frame requests through this callback, so it must not outlive
    // this object; StopRTPSession and Destroy reset it.
    receiver_ = std::make_unique<CRtpReceiver>(transport_, streams_,
                                               [this](std::uint32_t ssrc) { OnKeyFrameRequest(ssrc); });
    receiver_->Start();
    // running_ is set before UpdateGate so that both valves can open; a repeated start returns
    // early above.
    running_ = true;
    transport_.SetRunning(true);
    UpdateGate(video_);
    UpdateGate(audio_);
}

void CAVModuleMgr::StopRTPSession() {
    if (!running_) return;
    // running_ is cleared first so both valves close before the transport stops; the receiver goes
    // last.
    running_ = false;
    UpdateGate(video_);
    UpdateGate(audio_);
    transport_.SetRunning(false);
    receiver_.reset();
}

void CAVModuleMgr::BuildCapture(Medium& m, GstElement* source, const std::string& rest) {
    auto capture = CCaptureStream::Create(source, rest);
    if (capture) {
        // The medium is told apart by its address: video_ or audio_.
        const bool video = &m == &video_;
        OnBytes(capture->pipeline(), "rtp", [this, video](const std::uint8_t* data, int size) {
            // The marker bit ends a picture's packets.
            if (video && size > 1 && (data[1] & 0x80)) ++picturesSent_;
            // Every RTP packet, video or audio, goes straight to the transport.
            transport_.Send(data, static_cast<std::size_t>(size));
        });
        // Applies a local preview wish that AddVideoStream0 or AddAudioStream0 may have recorded
        // before this capture existed.
        capture->SetLocalWanted(&m == &video_ ? localVideoWanted_ : localAudioWanted_);
        if (&m == &video_)
            OnPictures(capture->pipeline(), "local", [this](const std::uint8_t* pixels, int size, int w, int h) {
                streams_.DeliverLocalVideo(pixels, size, w, h);
            });
        else
            OnBytes(capture->pipeline(), "local", [this](const std::uint8_t* samples, int size) {
                streams_.DeliverLocalAudio(samples, size);
            });
    }
    // Stored even when null, so a failed build clears the medium. The old capture is destroyed
    // under the lock, so a key frame request never reaches a capture that is being torn down.
    std::lock_guard lock(captureMutex_);
    m.capture = std::move(capture);
}

int CAVModuleMgr::InitVideoCap2(int, int width, int height, int rate, int bitrate, const std::string& cameraName,
                                int flags) {
    // The old capture is dropped first, so a rejected size or a failed open leaves the video
    // medium empty and returns 0.
    UninitVideoCap();
    VideoCapture capture{width, height, rate, bitrate, flags == 1};
    if (width <= 0 || height <= 0 || rate <= 0) return 0;
    // The frame rate overrides the sender value c before the encoder properties are derived.
    video_.values.c = rate;
    BuildCapture(video_, CreateCameraSource(cameraName), VideoCaptureDescription(capture));
    // A camera that is missing or cannot be opened leaves no capture behind.
    if (!video_.capture || !video_.capture->Open()) {
        UninitVideoCap();
        return 0;
    }
    // Recorded only on success, and before ApplySender, which builds the encoder properties from
    // it.
    videoCapture_ = capture;
    ApplySender(video_);
    UpdateGate(video_);
    return 1;
}

void CAVModuleMgr::StartVideoCap() {
    if (video_.capture) video_.capture->Start();
}

void CAVModuleMgr::StopVideoCap() {
    if (video_.capture) video_.capture->Stop();
}

void CAVModuleMgr::UninitVideoCap() {
    std::lock_guard lock(captureMutex_);
    video_.capture.reset();
}

void CAVModuleMgr::InitAudioCap(int sampleRate) {
    // Rates outside 8000..48000 are ignored, and any existing audio capture stays as it is.
    if (sampleRate < 8000 || sampleRate > 48000) return;
    streams_.SetAudioRate(sampleRate);
    GError* error = nullptr;
    // With ZV_TEST_MEDIA=1 a test sound replaces the default microphone.
    const std::string source = TestMediaEnabled() ? TestSoundSource() : "autoaudiosrc";
    GstElement* element = gst_parse_bin_from_description(source.c_str(), TRUE, &error);
    // On a parse error BuildCapture gets no source, so CCaptureStream::Create returns nullptr and
    // audio is left without a capture.
    if (error) {
        g_error_free(error);
        element = nullptr;
    }
    BuildCapture(audio_, element, AudioCaptureDescription(sampleRate));
    ApplySender(audio_);
    UpdateGate(audio_);
}

void CAVModuleMgr::StartAudioCap() {
    if (audio_.capture) audio_.capture->Start();
}

void CAVModuleMgr::StopAudioCap() {
    if (audio_.capture) audio_.capture->Stop();
}

void CAVModuleMgr::SetMediaRTPparam(int kind, std::uint32_t ownId, int payload) {
    // medium() picks audio only for kMediaAudio; any other kind means video.
    Medium& m = medium(kind);
    m.ownId = ownId;
    m.payload = payload;
    ApplySender(m);
}

void CAVModuleMgr::SetEnableSendMedia(int kind, int enable) {
    Medium& m = medium(kind);
    m.enabled = enable != 0;
    UpdateGate(m);
}

void CAVModuleMgr::AddRTPSender(int, std::uint32_t ownId, int payload, int a, int b, int c, int d, int e) {
    // Routed by payload: kPayloadAudio selects audio, and any other value selects video.
    Medium& m = mediumOfPayload(payload);
    m.ownId = ownId;
    m.values = {a, b, c, d, e};
    m.senderAdded = true;
    transport_.SetSender(ownId, payload, true);
    ApplySender(m);
    UpdateGate(m);
}

void CAVModuleMgr::ResetRTPSender(std::uint32_t, int payload, int) {
    Medium& m = mediumOfPayload(payload);
    // Only forces a key frame on the medium's encoder; the sender registration stays.
    if (m.capture) m.capture->ForceKeyFrame();
}

void CAVModuleMgr::DelRTPSender(std::uint32_t ownId, int payload) {
    Medium& m = mediumOfPayload(payload);
    // The valve closes before the transport forgets the sender.
    m.senderAdded = false;
    UpdateGate(m);
    transport_.SetSender(ownId, payload, false);
}

void CAVModuleMgr::ApplySender(Medium& m) {
    // Updated even without a capture, and always with kPayloadVideo, so key frame requests match
    // as soon as a capture exists.
    if (&m == &video_) ownVideoSsrc_ = relay::StreamSsrc(m.ownId, kPayloadVideo);
    if (!m.capture) return;
    GstPtr<GstElement> encoder = m.capture->element("enc");
    GstPtr<GstElement> payloader = m.capture->element("pay");
    SetProperties(encoder.get(), &m == &video_ ? VideoEncoderProperties(m.values, videoCapture_)
                                               : AudioEncoderProperties(m.values));
    // The payloader's SSRC comes from the own id and this medium's payload.
    SetProperties(payloader.get(), PayloaderProperties(m.values, relay::StreamSsrc(m.ownId, m.payload), m.payload));
}

void CAVModuleMgr::UpdateGate(Medium& m) {
    // A medium without a capture has nothing to gate; BuildCapture's callers apply the gate again
    // afterwards.
    if (m.capture) m.capture->SetSending(running_ && m.senderAdded && m.enabled);
}

void CAVModuleMgr::OnKeyFrameRequest(std::uint32_t ssrc) {
    // Runs on the receive thread. The lock keeps the capture alive, and only a request for the own
    // video SSRC forces a key frame.
    std::lock_guard lock(captureMutex_);
    if (video_.capture && ssrc == ownVideoSsrc_) video_.capture->ForceKeyFrame();
}

void CAVModuleMgr::AddVideoStream0(IVideoPlayDataNotify* notify) {
    streams_.SetLocalVideo(notify);
    // A null notify turns the local branch's valve off.
    localVideoWanted_ = notify != nullptr;
    if (video_.capture) video_.capture->SetLocalWanted(localVideoWanted_);
}

void CAVModuleMgr::AddAudioStream0(IAudioCapDataNotify* notify) {
    streams_.SetLocalAudio(notify);
    localAudioWanted_ = notify != nullptr;
    if (audio_.capture) audio_.capture->SetLocalWanted(localAudioWanted_);
}

void CAVModuleMgr::AddVideoStream(std::uint32_t userId, int, IVideoPlayDataNotify* notify, int queued) {
    streams_.SetVideo(userId, notify, queued);
}

void CAVModuleMgr::AddAudioStream(std::uint32_t userId, int, IAudioPlayDataNotify* notify) {
    streams_.SetAudio(userId, notify);
    // Mutes depend on which audio streams exist, so the running receiver reapplies them.
    if (receiver_) receiver_->ApplyMutes();
}

void CAVModuleMgr::DelVideoStream(std::uint32_t userId) { streams_.RemoveVideo(userId); }

void CAVModuleMgr::DelAudioStream(std::uint32_t userId) {
    streams_.RemoveAudio(userId);
    if (receiver_) receiver_->ApplyMutes();
}

void CAVModuleMgr::AddRTPRecver(int, std::uint32_t userId, int payload, int bufferMs) {
    streams_.SetReceiver(userId, payload, bufferMs);
    // The transport subscribes and a running receiver takes the new buffer settings; before the
    // session starts, the settings wait in the stream table.
    transport_.SetSubscription(userId, payload, true);
    if (receiver_) receiver_->ApplySettings(userId, payload);
}

void CAVModuleMgr::SetRTPRecverARQMode(std::uint32_t userId, int payload, int on) {
    streams_.SetArq(userId, payload, on != 0);
    if (receiver_) receiver_->ApplySettings(userId, payload);
}

void CAVModuleMgr::DelRTPRecver(std::uint32_t userId, int payload) {
    // The subscription ends before the stream table forgets the receiver.
    transport_.SetSubscription(userId, payload, false);
    streams_.RemoveReceiver(userId, payload);
}

void CAVModuleMgr::AddAudioMuters(std::uint32_t userId) {
    streams_.SetMuted(userId, true);
    if (receiver_) receiver_->ApplyMutes();
}

void CAVModuleMgr::RemoveAudioMuters(std::uint32_t userId) {
    streams_.SetMuted(userId, false);
    if (receiver_) receiver_->ApplyMutes();
}

void CAVModuleMgr::SetMuteSpeaker(int muted) {
    streams_.SetSpeakerMuted(muted != 0);
    if (receiver_) receiver_->ApplyMutes();
}

void CAVModuleMgr::UnRegisterAllSender() {
    // Closes both valves before the transport drops every sender.
    for (Medium* m : {&video_, &audio_}) {
        m->senderAdded = false;
        UpdateGate(*m);
    }
    transport_.ClearSenders();
}

void CAVModuleMgr::UnSubscribeAllRecver() {
    transport_.ClearSubscriptions();
    streams_.ClearReceivers();
}

void CAVModuleMgr::Destroy() {
    // The session stops first, so the receiver and its key frame callback are gone before the
    // captures are destroyed.
    StopRTPSession();
    std::lock_guard lock(captureMutex_);
    video_.capture.reset();
    audio_.capture.reset();
}

// errors() counts error messages from the pipeline's bus; it stays above zero until a new capture
// replaces this one.
bool CAVModuleMgr::videoCaptureLost() const { return video_.capture && video_.capture->errors() > 0; }

std::optional<JitterStats> CAVModuleMgr::ReceiverStats(std::uint32_t userId, int payload) const {
    // Empty while no session runs.
    return receiver_ ? receiver_->Stats(userId, payload) : std::nullopt;
}

}  // namespace zv::av
