/*
 * Attaches C++ handlers to named appsinks: OnSamples installs the callback and owns the handler,
 * while OnBytes and OnPictures wrap a handler that maps each sample's buffer first.
 */
#include "outside/avmodule/app_sinks.h"

#include <gst/app/gstappsink.h>
#include <gst/video/video.h>

#include <cstring>
#include <vector>

#include "outside/avmodule/av_notify.h"
#include "outside/avmodule/gst_support.h"

namespace zv::av {

void OnSamples(GstElement* bin, const char* name, SampleHandler handler) {
    GstPtr<GstElement> sink = ChildByName(bin, name);
    // A bin without that child gets no callback and no error.
    if (!sink) return;
    GstAppSinkCallbacks callbacks{};
    callbacks.new_sample = [](GstAppSink* appsink, gpointer data) {
        GstSample* sample = gst_app_sink_pull_sample(appsink);
        if (sample) {
            (*static_cast<SampleHandler*>(data))(sample);
            // The sample is released right after the handler, which must take its own reference to
            // keep it.
            gst_sample_unref(sample);
        }
        return GST_FLOW_OK;
    };
    // The heap copy of the handler is deleted by the destroy notify when the callbacks are
    // replaced or the sink goes away.
    gst_app_sink_set_callbacks(GST_APP_SINK(sink.get()), &callbacks, new SampleHandler(std::move(handler)),
                               [](gpointer data) { delete static_cast<SampleHandler*>(data); });
}

void OnBytes(GstElement* bin, const char* name, BytesHandler handler) {
    OnSamples(bin, name, [handler = std::move(handler)](GstSample* sample) {
        GstMapInfo map;
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
            // data is valid only during the call, because the buffer is unmapped right after.
            handler(map.data, static_cast<int>(map.size));
            gst_buffer_unmap(buffer, &map);
        }
    });
}

void OnPictures(GstElement* bin, const char* name, PictureHandler handler) {
    OnSamples(bin, name, [handler = std::move(handler), packed = std::vector<std::uint8_t>()](GstSample* sample) mutable {
        GstVideoInfo info;
        GstVideoFrame frame;
        GstCaps* caps = gst_sample_get_caps(sample);
        GstBuffer* buffer = gst_sample_get_buffer(sample);
        if (!caps || !buffer || !gst_video_info_from_caps(&info, caps) ||
            !gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ))
            return;
        const int row = info.width * kBytesPerPixel;
        const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
        const auto* pixels = static_cast<const std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
        // Example: with 3 bytes a pixel and width 2, row is 6. A stride padded to 8 is copied row
        // by row into packed, which is reused across samples, while a stride of 6 passes the plane
        // on unchanged.
        if (stride != row) {
            packed.resize(static_cast<std::size_t>(row) * info.height);
            for (int y = 0; y < info.height; ++y) std::memcpy(&packed[y * row], pixels + y * stride, row);
            pixels = packed.data();
        }
        handler(pixels, row * info.height, info.width, info.height);
        gst_video_frame_unmap(&frame);
    });
}

}  // namespace zv::av
