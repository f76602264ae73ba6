// The room's sender values turned into encoder settings.
#include "outside/avmodule/sender_values.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zv::av {
namespace {

// Returns the first property with that name, or an empty string when there is none, which matches
// none of the expected values.
std::string Value(const Properties& properties, const std::string& name) {
    const auto found = std::find_if(properties.begin(), properties.end(), [&](const auto& p) { return p.first == name; });
    return found == properties.end() ? "" : found->second;
}

TEST(SenderValues, VideoEncoderThreadsFollowThePictureWidth) {
    struct Case {
        int threads, width;
        const char* expected;
    } cases[] = {{2, 224, "1"}, {2, 320, "1"}, {2, 639, "1"}, {2, 640, "2"}, {2, 1920, "2"},
                 {8, 1920, "6"}, {16, 4096, "8"}, {0, 640, "1"}};
    // The table pins the thread count as given: width 639 with 2 threads gives 1 and 640 gives 2;
    // 8 threads at 1920 give 6, 16 at 4096 give 8, and 0 threads still give 1.
    for (const auto& c : cases) {
        SenderValues values;
        values.e = c.threads;
        VideoCapture capture;
        capture.width = c.width;
        EXPECT_EQ(Value(VideoEncoderProperties(values, capture), "threads"), c.expected) << c.threads << " " << c.width;
    }
}

TEST(SenderValues, KeyFramesAndBitRateFromTheRoomsNumbers) {
    // Default-constructed values and capture alone must already give these three settings.
    const auto properties = VideoEncoderProperties(SenderValues{}, VideoCapture{});
    EXPECT_EQ(Value(properties, "keyframe-max-dist"), "130");  // every 10 s at 13 frames a second
    EXPECT_EQ(Value(properties, "target-bitrate"), "96000");
    EXPECT_EQ(Value(properties, "error-resilient"), "default");
}

}  // namespace
}  // namespace zv::av
