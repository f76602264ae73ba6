#pragma once
// Cameras as GStreamer's device monitor lists them (V4L2 on Linux, plus the
// test cameras when the test media setting is on).
#include <gst/gst.h>

#include <string>
#include <vector>

namespace zv::av {

std::vector<std::string> ListCameras();

// A new source element for the camera named `name`, or for entry `index` of
// the list when no camera has that name; nullptr when neither exists.
GstElement* CreateCameraSource(const std::string& name, int index = -1);

}  // namespace zv::av
