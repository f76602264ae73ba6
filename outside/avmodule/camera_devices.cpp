/*
 * Lists cameras through a GStreamer device monitor filtered to video sources, and builds source
 * elements for them. ListCameras and CreateCameraSource walk the same enumeration, so a position
 * here is the index of that name in ListCameras' result for an unchanged device set.
 */
#include "outside/avmodule/camera_devices.h"

#include "outside/avmodule/gst_support.h"

namespace zv::av {
namespace {

// Calls `visit(device, name, position)` for each camera until it returns true.
template <class Visit>
void ForEachCamera(Visit visit) {
    EnsureGst();
    GstPtr<GstDeviceMonitor> monitor(gst_device_monitor_new());
    gst_device_monitor_add_filter(monitor.get(), "Video/Source", nullptr);
    GList* devices = gst_device_monitor_get_devices(monitor.get());
    int position = 0;
    for (GList* item = devices; item; item = item->next, ++position) {
        auto* device = GST_DEVICE(item->data);
        gchar* name = gst_device_get_display_name(device);
        // A device without a display name is visited as an empty name.
        const bool done = visit(device, std::string(name ? name : ""), position);
        g_free(name);
        if (done) break;
    }
    // The list owns a reference to each device; freeing it releases them all.
    g_list_free_full(devices, gst_object_unref);
}

}  // namespace

std::vector<std::string> ListCameras() {
    std::vector<std::string> names;
    ForEachCamera([&](GstDevice*, const std::string& name, int) {
        names.push_back(name);
        return false;
    });
    return names;
}

GstElement* CreateCameraSource(const std::string& name, int index) {
    GstElement* source = nullptr;
    GstPtr<GstDevice> byIndex;
    ForEachCamera([&](GstDevice* device, const std::string& deviceName, int position) {
        // A name match wins over an index match and stops the walk.
        if (deviceName == name) {
            source = gst_device_create_element(device, nullptr);
            return true;
        }
        // The index match takes its own reference, because the list is freed after the walk. The
        // default index -1 never matches.
        if (position == index) byIndex.reset(GST_DEVICE(gst_object_ref(device)));
        return false;
    });
    // For example, name "X" missing and index 1 opens the second camera listed.
    if (!source && byIndex) source = gst_device_create_element(byIndex.get(), nullptr);
    return source;
}

}  // namespace zv::av
