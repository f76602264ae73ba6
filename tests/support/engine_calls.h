#pragma once
// The engine calls the room makes, for tests that drive real engines: room
// start, the own user taking a microphone, showing another holder.
#include <cstdint>
#include <memory>
#include <string>

#include "outside/avmodule/av_module_mgr.h"
#include "outside/avmodule/test_media.h"

namespace zv::av::testing {

// Room start: the engine created, its session started toward the relay.
inline std::unique_ptr<CAVModuleMgr> StartEngine(std::uint16_t relayPort, std::uint32_t ownId) {
    auto engine = std::make_unique<CAVModuleMgr>();
    engine->Init();
    engine->CreateRTPSession(0);
    engine->SetServerAddr2("127.0.0.1", relayPort, 1);
    engine->StartRTPSession();
    engine->InitAudioCap(32000);
    engine->SetMediaRTPparam(kMediaVideo, ownId, kPayloadVideo);
    engine->SetMediaRTPparam(kMediaAudio, ownId, kPayloadAudio);
    return engine;
}

// The own user takes a microphone: camera opened, both senders added and started.
inline bool Publish(CAVModuleMgr& engine, std::uint32_t ownId, const std::string& camera = kTestCameraNames[0],
                    int width = 224, int height = 176) {
    if (engine.InitVideoCap2(3, width, height, 13, 96000, camera, 1) != 1) return false;
    engine.SetEnableSendMedia(kMediaVideo, 1);
    engine.SetEnableSendMedia(kMediaAudio, 1);
    engine.AddRTPSender(0, ownId, kPayloadVideo, 10, 1, 13, 10, 2);
    engine.ResetRTPSender(ownId, kPayloadVideo, 1);
    engine.AddRTPSender(0, ownId, kPayloadAudio, 10, 1, 7, 5, 2);
    engine.ResetRTPSender(ownId, kPayloadAudio, 1);
    engine.StartVideoCap();
    engine.StartAudioCap();
    return true;
}

// Another holder shown: both decoding streams and both receivers, with retransmission.
inline void Watch(CAVModuleMgr& engine, std::uint32_t userId, IVideoPlayDataNotify& pictures, IAudioPlayDataNotify& sound,
                  bool arq = true) {
    engine.AddVideoStream(userId, 1, &pictures, 1);
    engine.AddAudioStream(userId, 1, &sound);
    engine.AddRTPRecver(0, userId, kPayloadVideo, 1000);
    engine.SetRTPRecverARQMode(userId, kPayloadVideo, arq ? 1 : 0);
    engine.AddRTPRecver(0, userId, kPayloadAudio, 1000);
    engine.SetRTPRecverARQMode(userId, kPayloadAudio, arq ? 1 : 0);
}

}  // namespace zv::av::testing
