#pragma once
// Stand-ins for machines without camera or sound card, used only when the
// test media setting is on (TestMediaEnabled): test cameras listed by the
// device monitor beside the real ones, and a tone in place of the microphone.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zv::av {

// Names of the test cameras, in the order the provider lists them.
constexpr const char* kTestCameraNames[] = {"测试摄像头 1", "测试摄像头 2"};

// Registers the in-process device provider of the test cameras.
void RegisterTestMedia();

// When a test camera of this process burned `counter` into a picture (the
// last time it did), for measuring capture-to-display delays.
std::optional<std::chrono::steady_clock::time_point> TestCameraCaptureTime(std::uint16_t counter);

// Unplugs (false) or plugs back (true) the test cameras: unplugged, they are
// missing from the device list and one that is capturing fails at its next
// picture, as a camera pulled out of its socket does.
void SetTestCamerasConnected(bool connected);

// gst-launch description of the test sound source (a steady tone).
std::string TestSoundSource();

}  // namespace zv::av
