#pragma once
// Where pipelines hand data to the engine: appsink callbacks on the
// streaming threads.
#include <gst/gst.h>

#include <cstdint>
#include <functional>

namespace zv::av {

using SampleHandler = std::function<void(GstSample*)>;
using BytesHandler = std::function<void(const std::uint8_t* data, int size)>;
using PictureHandler = std::function<void(const std::uint8_t* pixels, int size, int width, int height)>;

// Calls `handler` for every sample reaching appsink `name` inside `bin`.
void OnSamples(GstElement* bin, const char* name, SampleHandler handler);
// The same, with the sample's bytes.
void OnBytes(GstElement* bin, const char* name, BytesHandler handler);
// The same for RGB pictures, handed over as packed rows whatever the stride.
void OnPictures(GstElement* bin, const char* name, PictureHandler handler);

}  // namespace zv::av
