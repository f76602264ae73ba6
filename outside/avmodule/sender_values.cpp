/*
 * Turns the room's sender values and capture settings into gst-launch descriptions and property
 * lists, which SetProperties applies by name. Each capture description splits raw media with a tee
 * into a local branch and an encoding branch. Each branch ends in an appsink behind a valve that
 * starts shut (drop=true).
 */
#include "outside/avmodule/sender_values.h"

#include <algorithm>

namespace zv::av {

std::string VideoCaptureDescription(const VideoCapture& c) {
    // Width and height join the caps only when scale is set; otherwise the source's size passes
    // through. Example: rate 13 gives framerate=13/1.
    std::string caps = "video/x-raw,format=I420,framerate=" + std::to_string(c.rate) + "/1";
    if (c.scale) caps += ",width=" + std::to_string(c.width) + ",height=" + std::to_string(c.height);
    return "videoconvert ! videoscale ! videorate ! " + caps +
           " ! tee name=split "
           "split. ! queue leaky=downstream max-size-buffers=2 ! valve name=localgate drop=true ! videoconvert ! "
           "video/x-raw,format=RGB ! "
           "appsink name=local sync=false async=false max-buffers=2 drop=true "
           "split. ! queue leaky=downstream max-size-buffers=4 ! valve name=gate drop=true ! "
           "vp8enc name=enc deadline=1 cpu-used=8 end-usage=cbr lag-in-frames=0 ! "
           "rtpvp8pay name=pay picture-id-mode=15-bit ! appsink name=rtp sync=false async=false";
}

std::string AudioCaptureDescription(int rate) {
    return "audioconvert ! audioresample ! audio/x-raw,format=S16LE,channels=1,rate=" + std::to_string(rate) +
           " ! tee name=split "
           "split. ! queue leaky=downstream max-size-buffers=8 ! valve name=localgate drop=true ! "
           "appsink name=local sync=false async=false max-buffers=8 drop=true "
           "split. ! queue ! valve name=gate drop=true ! audioconvert ! audioresample ! audio/x-raw,rate=48000 ! "
           "opusenc name=enc bitrate=24000 audio-type=voice ! rtpopuspay name=pay ! appsink name=rtp sync=false async=false";
}

Properties VideoEncoderProperties(const SenderValues& v, const VideoCapture& c) {
    // VP8's threads share a picture's macroblock rows and spin while they wait
    // for each other: below 640 columns that costs several times the encoding.
    const int threads = std::clamp(std::min(v.e, c.width / kColumnsPerEncoderThread), 1, 8);
    // Bitrate is floored at 8000. The key frame distance is d seconds of frames, each factor at
    // least 1: d 10 at 13 frames per second gives 130.
    return {{"target-bitrate", std::to_string(std::max(c.bitrate, 8000))},
            {"error-resilient", v.b == 1 ? "default" : "0"},
            {"keyframe-max-dist", std::to_string(std::max(1, v.d) * std::max(1, c.rate))},
            {"threads", std::to_string(threads)}};
}

Properties AudioEncoderProperties(const SenderValues& v) {
    // The default e of 2 gives 20 ms; any other size, such as 3 (30 ms), falls back to 20 ms.
    const int frameMs = v.e * 10;  // Opus frames of 10, 20, 40 or 60 ms
    const bool valid = frameMs == 10 || frameMs == 20 || frameMs == 40 || frameMs == 60;
    return {{"inband-fec", v.b == 1 ? "true" : "false"},
            {"complexity", std::to_string(std::clamp(v.c, 0, 10))},
            {"packet-loss-percentage", std::to_string(std::clamp(v.d, 0, 100))},
            {"frame-size", valid ? std::to_string(frameMs) : "20"}};
}

Properties PayloaderProperties(const SenderValues& v, std::uint32_t ssrc, int payload) {
    // The MTU is a in hundreds of bytes, held to 300..1400: the default 10 gives 1000.
    return {{"pt", std::to_string(payload)},
            {"ssrc", std::to_string(ssrc)},
            {"mtu", std::to_string(std::clamp(v.a, 3, 14) * 100)}};
}

void SetProperties(GstElement* element, const Properties& properties) {
    // Each string is parsed into the property's own type, so numbers and enum names are written as
    // gst-launch takes them.
    for (const auto& [name, value] : properties) gst_util_set_object_arg(G_OBJECT(element), name.c_str(), value.c_str());
}

}  // namespace zv::av
