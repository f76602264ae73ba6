/*
 * Registers an in-process GStreamer plugin whose device provider lists test cameras, each creating
 * a live videotestsrc bin with a text overlay. Two buffer probes carry the buffer offset as a
 * frame number. One writes it as text into the overlay. The other, after drawing, burns it into
 * plane 0 and records the burn time per counter value, which TestCameraCaptureTime reads back. A
 * process-wide connected flag hides the cameras from probing and turns a running camera's next
 * picture into a flow error.
 */
#include "outside/avmodule/test_media.h"

#include <gst/gst.h>
#include <gst/video/video.h>

#include <atomic>
#include <cstdio>
#include <iterator>

#include "outside/avmodule/frame_counter.h"
#include "outside/avmodule/gst_support.h"

// A GstDevice whose element is a moving test pattern with the frame number
// burned in (as blocks for machines, as text for people), and the provider
// that lists them.
struct ZvTestCamera {
    GstDevice parent;
    // Selects the entry of kPatterns and kTestCameraNames; set right after creation in
    // ProbeTestCameras.
    int index;
};
struct ZvTestCameraClass {
    GstDeviceClass parent_class;
};
G_DEFINE_TYPE(ZvTestCamera, zv_test_camera, GST_TYPE_DEVICE)

struct ZvTestCameraProvider {
    GstDeviceProvider parent;
};
struct ZvTestCameraProviderClass {
    GstDeviceProviderClass parent_class;
};
G_DEFINE_TYPE(ZvTestCameraProvider, zv_test_camera_provider, GST_TYPE_DEVICE_PROVIDER)

namespace {

// Indexed by ZvTestCamera::index, so it needs one pattern per name in kTestCameraNames.
constexpr const char* kPatterns[] = {"ball", "smpte"};

// Burn times by counter value, in steady-clock nanoseconds (0: never).
std::atomic<std::int64_t> gBurnTimes[1 << zv::av::kCounterBits];

// Read on streaming threads and while probing, written by SetTestCamerasConnected from any thread,
// hence atomic.
std::atomic<bool> gCamerasConnected{true};

// Sets the label's text to the frame number before the overlay draws it.
GstPadProbeReturn LabelFrame(GstPad*, GstPadProbeInfo* info, gpointer label) {
    char text[32];
    // Runs on the source's output, so the overlay already holds this buffer's number when it draws
    // it.
    std::snprintf(text, sizeof text, "No. %llu",
                  static_cast<unsigned long long>(GST_BUFFER_OFFSET(GST_PAD_PROBE_INFO_BUFFER(info))));
    g_object_set(label, "text", text, nullptr);
    return GST_PAD_PROBE_OK;
}

GstPadProbeReturn BurnCounter(GstPad* pad, GstPadProbeInfo* info, gpointer) {
    if (!gCamerasConnected) {
        // Unplugged: the picture cannot be read, which stops the source with
        // an error, as a vanished device's failed read does.
        gst_buffer_unref(GST_PAD_PROBE_INFO_BUFFER(info));
        // The probe owns the buffer, so it is dropped here; HANDLED with an ERROR flow return
        // passes that error back to the source's push.
        GST_PAD_PROBE_INFO_FLOW_RETURN(info) = GST_FLOW_ERROR;
        return GST_PAD_PROBE_HANDLED;
    }
    // The buffer may be shared, so a writable one replaces it in the probe info before any pixel
    // changes.
    GstBuffer* buffer = gst_buffer_make_writable(GST_PAD_PROBE_INFO_BUFFER(info));
    GST_PAD_PROBE_INFO_DATA(info) = buffer;
    GstCaps* caps = gst_pad_get_current_caps(pad);
    GstVideoInfo video;
    GstVideoFrame frame;
    // Without caps or a mappable frame, the picture passes unmarked and no time is recorded.
    if (caps && gst_video_info_from_caps(&video, caps) && gst_video_frame_map(&frame, &video, buffer, GST_MAP_WRITE)) {
        // The offset is cut to 16 bits, so the counter wraps and only the latest burn per value is
        // kept.
        const auto counter = static_cast<std::uint16_t>(GST_BUFFER_OFFSET(buffer));
        zv::av::BurnFrameCounter(static_cast<std::uint8_t*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0)),
                                 GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0), video.width, video.height, counter);
        // Stored as steady-clock ticks since the clock's epoch; 0 is left to mean never burned.
        gBurnTimes[counter] = std::chrono::steady_clock::now().time_since_epoch().count();
        gst_video_frame_unmap(&frame);
    }
    if (caps) gst_caps_unref(caps);
    return GST_PAD_PROBE_OK;
}

GstElement* CreateTestCamera(GstDevice* device, const gchar* name) {
    const int index = reinterpret_cast<ZvTestCamera*>(device)->index;
    const std::string description = std::string("videotestsrc is-live=true horizontal-speed=3 pattern=") +
                                    kPatterns[index] +
                                    " name=src ! video/x-raw,format=I420,width=320,height=240 ! "
                                    "textoverlay name=label valignment=bottom halignment=right "
                                    "font-desc=\"Sans Bold 16\" shaded-background=true";
    GError* error = nullptr;
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), FALSE, &error);
    if (error) {
        g_error_free(error);
        return bin;
    }
    // The device monitor may ask for a name; the bin takes it.
    if (name) gst_object_set_name(GST_OBJECT(bin), name);
    zv::av::GstPtr<GstElement> src = zv::av::ChildByName(bin, "src");
    zv::av::GstPtr<GstElement> label = zv::av::ChildByName(bin, "label");
    zv::av::GstPtr<GstPad> srcPad(gst_element_get_static_pad(src.get(), "src"));
    gst_pad_add_probe(srcPad.get(), GST_PAD_PROBE_TYPE_BUFFER, LabelFrame, label.get(), nullptr);
    zv::av::GstPtr<GstPad> out(gst_element_get_static_pad(label.get(), "src"));
    // On the overlay's output, so the counter is drawn over the text, not under it.
    gst_pad_add_probe(out.get(), GST_PAD_PROBE_TYPE_BUFFER, BurnCounter, nullptr, nullptr);
    // Only the pictures leave the bin; the overlay's text input stays unlinked.
    gst_element_add_pad(bin, gst_ghost_pad_new("src", out.get()));
    return bin;
}

GList* ProbeTestCameras(GstDeviceProvider*) {
    GList* devices = nullptr;
    // Unplugged cameras are not listed at all.
    if (!gCamerasConnected) return devices;
    for (int i = 0; i < static_cast<int>(std::size(zv::av::kTestCameraNames)); ++i) {
        // The caps give only the media type; format and size come from the bin's own caps filter.
        GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
        auto* camera = static_cast<ZvTestCamera*>(g_object_new(zv_test_camera_get_type(), "display-name",
                                                               zv::av::kTestCameraNames[i], "device-class",
                                                               "Video/Source", "caps", caps, nullptr));
        gst_caps_unref(caps);
        camera->index = i;
        devices = g_list_append(devices, camera);  // floating, as providers hand them out
    }
    return devices;
}

gboolean InitPlugin(GstPlugin* plugin) {
    // Makes the provider known under this name at primary rank.
    return gst_device_provider_register(plugin, "zvtestcameraprovider", GST_RANK_PRIMARY,
                                        zv_test_camera_provider_get_type());
}

}  // namespace

static void zv_test_camera_class_init(ZvTestCameraClass* klass) {
    // The device monitor calls this to build a camera's element.
    GST_DEVICE_CLASS(klass)->create_element = CreateTestCamera;
}
static void zv_test_camera_init(ZvTestCamera*) {}

static void zv_test_camera_provider_class_init(ZvTestCameraProviderClass* klass) {
    GstDeviceProviderClass* provider = GST_DEVICE_PROVIDER_CLASS(klass);
    // Called whenever the device list is probed.
    provider->probe = ProbeTestCameras;
    gst_device_provider_class_set_static_metadata(provider, "Test cameras", "Video/Source",
                                                  "Moving test patterns with a frame counter", "Zorvik");
}
static void zv_test_camera_provider_init(ZvTestCameraProvider*) {}

namespace zv::av {

void RegisterTestMedia() {
    // Registers the plugin in this process only, calling InitPlugin at once; no plugin file is
    // loaded.
    gst_plugin_register_static(GST_VERSION_MAJOR, GST_VERSION_MINOR, "zvtestmedia", "Test cameras", InitPlugin,
                               "1.0", "LGPL", "zorvik", "zorvik", "https://localhost/");
}

std::optional<std::chrono::steady_clock::time_point> TestCameraCaptureTime(std::uint16_t counter) {
    // A counter never burned reads 0 and gives no time.
    const std::int64_t at = gBurnTimes[counter];
    if (at == 0) return std::nullopt;
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(at));
}

// Takes effect at a running camera's next picture and at the next probe.
void SetTestCamerasConnected(bool connected) { gCamerasConnected = connected; }

// A live 440 Hz sine at reduced volume, standing in for a microphone.
std::string TestSoundSource() { return "audiotestsrc is-live=true wave=sine freq=440 volume=0.4"; }

}  // namespace zv::av
