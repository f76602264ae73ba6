#pragma once
// The numbers the room passes with a capture or a sender, turned into
// encoder settings (README.md beside this file has the table).
#include <gst/gst.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv::av {

// AddRTPSender's five values after the payload: a, b, c, d, e.
struct SenderValues {
    int a = 10, b = 1, c = 13, d = 10, e = 2;
};

struct VideoCapture {
    int width = 224;
    int height = 176;
    int rate = 13;         // frames per second
    int bitrate = 96000;   // bits per second
    bool scale = true;     // flags 1
};

// The gst-launch description behind a camera, with the elements
// CCaptureStream expects ("localgate", "local", "gate", "enc", "pay", "rtp");
// no sink waits for a first buffer, since a valve may keep its branch shut.
std::string VideoCaptureDescription(const VideoCapture& capture);
// The same behind a microphone, delivering S16LE mono at `rate` locally.
std::string AudioCaptureDescription(int rate);

// Property names and values (as gst-launch writes them).
using Properties = std::vector<std::pair<std::string, std::string>>;
// The encoder takes up to `e` threads, one per kColumnsPerEncoderThread columns.
constexpr int kColumnsPerEncoderThread = 320;
Properties VideoEncoderProperties(const SenderValues& v, const VideoCapture& capture);
Properties AudioEncoderProperties(const SenderValues& v);
Properties PayloaderProperties(const SenderValues& v, std::uint32_t ssrc, int payload);
void SetProperties(GstElement* element, const Properties& properties);

}  // namespace zv::av
