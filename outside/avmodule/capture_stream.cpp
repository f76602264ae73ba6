#include "outside/avmodule/capture_stream.h"

#include <gst/video/video.h>

namespace zv::av {

std::unique_ptr<CCaptureStream> CCaptureStream::Create(GstElement* source, const std::string& rest) {
    // A null source returns at once, before any parsing.
    if (!source) return nullptr;
    GError* error = nullptr;
    GstElement* tail = gst_parse_bin_from_description(rest.c_str(), TRUE, &error);
    if (error || !tail) {
        if (error) g_error_free(error);
        if (tail) gst_object_unref(tail);
        // ref_sink then unref frees the source even while it is still floating.
        gst_object_unref(gst_object_ref_sink(source));
        return nullptr;
    }
    GstElement* pipeline = gst_pipeline_new(nullptr);
    // The pipeline now owns both parts, so unreffing it on a link failure frees them too.
    gst_bin_add_many(GST_BIN(pipeline), source, tail, nullptr);
    if (!gst_element_link(source, tail)) {
        gst_object_unref(pipeline);
        return nullptr;
    }
    return std::unique_ptr<CCaptureStream>(new CCaptureStream(pipeline));
}

CCaptureStream::CCaptureStream(GstElement* pipeline) : pipeline_(pipeline) {
    // Installed before any state change, so every error is counted.
    DropBusMessages(pipeline, &errors_);
}

// One pipeline built from a source element and a parsed tail, with its state driven through the
// element states. Create owns the source on every path, and releases it on failure. The bus
// handler counts pipeline errors into errors_, and named child elements (gate, localgate, enc) are
// looked up on demand to switch the valves and to request key frames.
CCaptureStream::~CCaptureStream() { gst_element_set_state(pipeline_.get(), GST_STATE_NULL); }

bool CCaptureStream::Open() {
    // READY opens the device without streaming; failure means the device could not be opened.
    return gst_element_set_state(pipeline_.get(), GST_STATE_READY) != GST_STATE_CHANGE_FAILURE;
}

void CCaptureStream::Start() {
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
        gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
}

// Down to NULL so the device is free for others while not capturing.
void CCaptureStream::Stop() { gst_element_set_state(pipeline_.get(), GST_STATE_NULL); }

void CCaptureStream::SetSending(bool sending) {
    // Repeated calls with the same value change nothing and force no extra key frame.
    if (sending == sending_) return;
    sending_ = sending;
    g_object_set(element("gate").get(), "drop", sending ? FALSE : TRUE, nullptr);
    // Receivers can only start decoding at a key frame.
    if (sending) ForceKeyFrame();
}

void CCaptureStream::SetLocalWanted(bool wanted) {
    // Skipped when the description has no valve named localgate.
    if (GstPtr<GstElement> gate = element("localgate")) g_object_set(gate.get(), "drop", wanted ? FALSE : TRUE, nullptr);
}

void CCaptureStream::ForceKeyFrame() {
    GstPtr<GstElement> encoder = element("enc");
    // The request goes upstream from the encoder's source pad. GST_CLOCK_TIME_NONE asks for the
    // key frame as soon as possible, and TRUE asks for all headers again.
    GstPtr<GstPad> pad(gst_element_get_static_pad(encoder.get(), "src"));
    if (pad) gst_pad_send_event(pad.get(), gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
}

}  // namespace zv::av
