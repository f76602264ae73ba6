/*
 * Gives blocking calls to the sound server over a private main loop. Each public query checks
 * Ready, issues one asynchronous request whose callback fills the caller's output, and Wait runs
 * the loop through Iterate until the operation ends or the time-out passes. loop_, context_ and
 * retryAt_ are the shared state: Broke tears the connection down and starts the retry pause, and
 * Ready rebuilds it on the first request after the pause.
 */
#include "outside/audio/pulse_connection.h"

#include <chrono>

namespace zv::av {
namespace {

using Clock = std::chrono::steady_clock;

// What a volume query hands back: the channels as the server keeps them.
struct VolumeReply {
    bool found = false;
    pa_cvolume volume{};
};

template <typename Info>
void OnVolume(pa_context*, const Info* info, int eol, void* user) {
    // List requests end with a call that has eol set and no info; only calls that carry an entry
    // are taken, and the last one wins.
    if (eol || !info) return;
    auto* reply = static_cast<VolumeReply*>(user);
    reply->found = true;
    reply->volume = info->volume;
}

void OnSuccess(pa_context*, int success, void* user) { *static_cast<int*>(user) = success ? 1 : 0; }

void OnServer(pa_context*, const pa_server_info* info, void* user) {
    auto* out = static_cast<PulseDefaults*>(user);
    if (!info) return;
    out->sink = info->default_sink_name ? info->default_sink_name : "";
    out->source = info->default_source_name ? info->default_source_name : "";
}

void OnSource(pa_context*, const pa_source_info* info, int eol, void* user) {
    if (eol || !info) return;
    PulseSource s;
    s.index = info->index;
    s.name = info->name ? info->name : "";
    s.description = info->description ? info->description : "";
    s.monitorOfSink = info->monitor_of_sink;
    // A source that belongs to no sink reports PA_INVALID_INDEX here, which is what marks it as a
    // real input.
    s.monitor = info->monitor_of_sink != PA_INVALID_INDEX;
    static_cast<std::vector<PulseSource>*>(user)->push_back(std::move(s));
}

void OnSink(pa_context*, const pa_sink_info* info, int eol, void* user) {
    if (eol || !info) return;
    auto* out = static_cast<PulseSink*>(user);
    out->name = info->name ? info->name : "";
    out->description = info->description ? info->description : "";
}

}  // namespace

PulseConnection::PulseConnection(int timeoutMs) : timeoutMs_(timeoutMs) {}

PulseConnection::~PulseConnection() { Disconnect(); }

void PulseConnection::Disconnect() {
    // The context is dropped before the loop is freed because it was made on that loop's API.
    if (context_) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    if (loop_) {
        pa_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

bool PulseConnection::Ready() {
    if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
    Disconnect();
    // While the retry pause runs, requests fail at once without contacting the server.
    if (Clock::now() < retryAt_) return false;
    if (Connect()) return true;
    Broke();
    return false;
}

void PulseConnection::Broke() {
    Disconnect();
    retryAt_ = Clock::now() + std::chrono::milliseconds(kRetryPauseMs);
}

bool PulseConnection::Connect() {
    loop_ = pa_mainloop_new();
    if (!loop_) return false;
    context_ = pa_context_new(pa_mainloop_get_api(loop_), "zorvik");
    // Never start a server of our own: without one the ALSA mixer serves.
    if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Disconnect();
        return false;
    }
    // Connecting is asynchronous, so the loop runs until the context reports ready; a failed or
    // terminated state ends Iterate early.
    const bool ready = Iterate([this] { return pa_context_get_state(context_) == PA_CONTEXT_READY; });
    if (!ready) Disconnect();
    return ready;
}

bool PulseConnection::Iterate(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    while (!done()) {
        const pa_context_state_t state = pa_context_get_state(context_);
        if (!PA_CONTEXT_IS_GOOD(state)) return false;
        // The time left is recomputed on each turn and passed to prepare in microseconds, so with
        // the default 1000 ms the poll never sleeps past the single deadline, however many events
        // arrive.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        if (pa_mainloop_prepare(loop_, static_cast<int>(left)) < 0 || pa_mainloop_poll(loop_) < 0 ||
            pa_mainloop_dispatch(loop_) < 0)
            return false;
    }
    return true;
}

bool PulseConnection::Wait(pa_operation* op) {
    if (!op) return false;
    const bool finished = Iterate([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
    // Cancelling stops the callback from writing later into the caller's output, which lives on
    // the caller's stack.
    if (!finished) pa_operation_cancel(op);
    // A cancelled or failed operation counts as not done, even when it ended in time.
    const bool done = finished && pa_operation_get_state(op) == PA_OPERATION_DONE;
    pa_operation_unref(op);
    // A server that went away or stopped answering is tried again later.
    if (!finished || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) Broke();
    return done;
}

bool PulseConnection::Defaults(PulseDefaults& out) {
    // out is reset first, so a failed call leaves both names empty.
    out = {};
    return Ready() && Wait(pa_context_get_server_info(context_, OnServer, &out));
}

bool PulseConnection::Sources(std::vector<PulseSource>& out) {
    out.clear();
    return Ready() && Wait(pa_context_get_source_info_list(context_, OnSource, &out));
}

bool PulseConnection::Sink(std::uint32_t index, PulseSink& out) {
    out = {};
    // An unknown index gets a reply with no entry, which leaves the name empty and makes the call
    // return false.
    return Ready() && Wait(pa_context_get_sink_info_by_index(context_, index, OnSink, &out)) && !out.name.empty();
}

bool PulseConnection::QueryVolume(PulseLine line, const std::string& name, pa_cvolume& out) {
    VolumeReply reply;
    if (!Ready()) return false;
    pa_operation* query =
        line == PulseLine::kSink
            ? pa_context_get_sink_info_by_name(context_, name.c_str(), OnVolume<pa_sink_info>, &reply)
            : pa_context_get_source_info_by_name(context_, name.c_str(), OnVolume<pa_source_info>, &reply);
    if (!Wait(query) || !reply.found) return false;
    out = reply.volume;
    return true;
}

bool PulseConnection::Volume(PulseLine line, const std::string& name, pa_volume_t& out) {
    pa_cvolume volume;
    if (!QueryVolume(line, name, volume)) return false;
    // Example: a stereo source with channels at 65536 and 32768 reads as 49152.
    out = pa_cvolume_avg(&volume);
    return true;
}

bool PulseConnection::SetVolume(PulseLine line, const std::string& name, pa_volume_t value) {
    // Every channel of the line gets the value; the channel count comes from the server.
    pa_cvolume volume;
    // Reading first makes the channel count match what the server holds; pa_cvolume_set then gives
    // each of those channels the value.
    if (!QueryVolume(line, name, volume)) return false;
    pa_cvolume_set(&volume, volume.channels, value);
    int success = 0;
    pa_operation* set =
        line == PulseLine::kSink
            ? pa_context_set_sink_volume_by_name(context_, name.c_str(), &volume, OnSuccess, &success)
            : pa_context_set_source_volume_by_name(context_, name.c_str(), &volume, OnSuccess, &success);
    return Wait(set) && success;
}

bool PulseConnection::SetDefaultSource(const std::string& name) {
    int success = 0;
    return Ready() && Wait(pa_context_set_default_source(context_, name.c_str(), OnSuccess, &success)) && success;
}

}  // namespace zv::av
