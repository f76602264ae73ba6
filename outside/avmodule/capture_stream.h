#pragma once
// One capture pipeline: a camera or microphone, a local branch to the preview
// notify and an encoding branch that ends in RTP packets for the transport.
// The encoding branch sits behind a valve, so a withheld medium costs no
// encoding and the preview keeps running.
#include <gst/gst.h>

#include <atomic>
#include <memory>
#include <string>

#include "outside/avmodule/gst_support.h"

namespace zv::av {

class CCaptureStream {
public:
    // `source` (taken over) feeds the pipeline described by `rest`, which has
    // appsinks "local" and "rtp", valves "localgate" (before the local branch's
    // work) and "gate" (before the encoder), an encoder "enc" and a payloader
    // "pay". nullptr when either part is missing.
    static std::unique_ptr<CCaptureStream> Create(GstElement* source, const std::string& rest);
    ~CCaptureStream();

    GstElement* pipeline() const { return pipeline_.get(); }
    GstPtr<GstElement> element(const char* name) const { return ChildByName(pipeline_.get(), name); }

    // Opens the device; false when it cannot be opened.
    bool Open();
    void Start();
    void Stop();
    void SetSending(bool sending);
    // Whether anybody takes the local pictures or sound; nobody costs no conversion.
    void SetLocalWanted(bool wanted);
    // Asks the encoder for a key frame (thread-safe).
    void ForceKeyFrame();
    int errors() const { return errors_; }

private:
    explicit CCaptureStream(GstElement* pipeline);
    GstPtr<GstElement> pipeline_;
    std::atomic<int> errors_{0};
    bool sending_ = false;
};

}  // namespace zv::av
