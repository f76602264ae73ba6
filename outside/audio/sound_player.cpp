#include "outside/audio/sound_player.h"

#include <atomic>
#include <list>
#include <thread>

#include "outside/avmodule/gst_support.h"

namespace zv::av {
namespace {

constexpr std::size_t kMaxVoices = 4;
constexpr GstClockTime kLongestPlay = 15 * GST_SECOND;  // a long file is cut off, not left running

// filesrc ! wavparse ! audioconvert ! audioresample ! autoaudiosink, built
// element by element so the file name is never parsed as a description.
GstElement* WavPipeline(const std::filesystem::path& file) {
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* chain[] = {source, gst_element_factory_make("wavparse", nullptr),
                           gst_element_factory_make("audioconvert", nullptr),
                           gst_element_factory_make("audioresample", nullptr),
                           gst_element_factory_make("autoaudiosink", nullptr)};
    bool made = pipeline != nullptr;
    for (GstElement* e : chain) {
        if (!e) made = false;
        else if (pipeline) gst_bin_add(GST_BIN(pipeline), e);  // the bin owns it from here
        else gst_object_unref(e);
    }
    if (made) {
        g_object_set(source, "location", file.c_str(), nullptr);
        for (std::size_t i = 0; i + 1 < std::size(chain) && made; ++i) made = gst_element_link(chain[i], chain[i + 1]);
    }
    if (!made && pipeline) gst_object_unref(pipeline);
    return made ? pipeline : nullptr;
}

// One sound playing on a thread of its own, which opens the output (a sound
// server that hangs must not stall the caller) and ends the sound at its end,
// on an error or after the longest play.
class Voice {
public:
    explicit Voice(GstElement* pipeline) : pipeline_(pipeline), bus_(gst_element_get_bus(pipeline)) {
        waiter_ = std::thread([this] {
            gst_element_set_state(pipeline_, GST_STATE_PLAYING);
            Wait();
        });
    }
    ~Voice() {
        if (!done_) gst_bus_post(bus_.get(), gst_message_new_eos(GST_OBJECT(pipeline_)));  // wakes the waiter
        waiter_.join();
        gst_object_unref(pipeline_);
    }
    bool Done() const { return done_; }

private:
    void Wait() {
        const auto ends = GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR);
        if (GstMessage* m = gst_bus_timed_pop_filtered(bus_.get(), kLongestPlay, ends)) gst_message_unref(m);
        gst_element_set_state(pipeline_, GST_STATE_NULL);  // gives the output back
        done_ = true;
    }

    GstElement* pipeline_;
    GstPtr<GstBus> bus_;
    std::atomic<bool> done_{false};
    std::thread waiter_;
};

class GstSoundPlayer final : public ISoundPlayer {
public:
    void PlayFile(const std::filesystem::path& file) override {
        voices_.remove_if([](const Voice& v) { return v.Done(); });
        std::error_code ec;
        if (voices_.size() >= kMaxVoices || !std::filesystem::is_regular_file(file, ec)) return;
        EnsureGst();
        if (GstElement* pipeline = WavPipeline(file)) voices_.emplace_back(pipeline);
    }

private:
    std::list<Voice> voices_;
};

}  // namespace

std::unique_ptr<ISoundPlayer> CreateSoundPlayer() { return std::make_unique<GstSoundPlayer>(); }

}  // namespace zv::av
