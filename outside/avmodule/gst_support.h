#pragma once
// Small helpers over GStreamer's C objects: owning pointers, start-up once.
#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <string>

namespace zv::av {

struct GstObjectUnref {
    void operator()(gpointer object) const {
        if (object) gst_object_unref(object);
    }
};
template <class T>
using GstPtr = std::unique_ptr<T, GstObjectUnref>;

// Initialises GStreamer once per process and, when the test media setting is
// on, registers the test camera provider.
void EnsureGst();

// The test media setting: environment variable ZV_TEST_MEDIA=1 puts test
// cameras into the device list, sends a tone in place of the microphone and
// plays received sound into nothing. Off unless set.
bool TestMediaEnabled();

// A pipeline from a gst-launch description; nullptr when it does not parse.
GstElement* ParsePipeline(const std::string& description);
// Child `name` of a bin (owned reference).
GstPtr<GstElement> ChildByName(GstElement* bin, const char* name);

// Drops every bus message (nobody polls the bus), so a lost camera leaves a
// stopped pipeline and no growing queue; an element's error is written to
// standard error and counted.
void DropBusMessages(GstElement* pipeline, std::atomic<int>* errors);

}  // namespace zv::av
