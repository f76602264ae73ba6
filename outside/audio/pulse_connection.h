#pragma once
// A connection to the sound server driven on the caller's thread: every
// request is waited for, but never longer than the time-out, so a server that
// hangs or goes away costs the GUI thread a bounded pause and a failed call.
// A connection that broke is made again by a later request, at most once
// per retry pause, so a server that hangs cannot stall every poll.
#include <pulse/pulseaudio.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace zv::av {

struct PulseSource {
    std::uint32_t index = 0;
    std::string name;         // the server's name, e.g. "alsa_input.pci-0000_00_1b.0.analog-stereo"
    std::string description;  // what people read
    bool monitor = false;     // the monitor of a sink: what that sink plays
    std::uint32_t monitorOfSink = PA_INVALID_INDEX;
};

struct PulseSink {
    std::string name;
    std::string description;
};

enum class PulseLine { kSource, kSink };

struct PulseDefaults {
    std::string sink;
    std::string source;
};

class PulseConnection {
public:
    static constexpr int kTimeoutMs = 1000;
    static constexpr int kRetryPauseMs = 5000;

    explicit PulseConnection(int timeoutMs = kTimeoutMs);
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // True when the server answers (connecting again after a break).
    bool Ready();
    void Disconnect();

    bool Defaults(PulseDefaults& out);
    bool Sources(std::vector<PulseSource>& out);
    // The sink's name and description, by its index.
    bool Sink(std::uint32_t index, PulseSink& out);
    // Average volume of a source or sink by name (the server also takes
    // "@DEFAULT_SOURCE@" and "@DEFAULT_SINK@"); setting gives every channel the value.
    bool Volume(PulseLine line, const std::string& name, pa_volume_t& out);
    bool SetVolume(PulseLine line, const std::string& name, pa_volume_t value);
    bool SetDefaultSource(const std::string& name);

private:
    bool Connect();
    // Waits for `op` (taking ownership) to finish; false on a time-out or a broken connection.
    bool Wait(pa_operation* op);
    // Runs the loop until `done` holds; false when the time-out passed or the context failed.
    bool Iterate(const std::function<bool()>& done);
    bool QueryVolume(PulseLine line, const std::string& name, pa_cvolume& out);

    // The connection failed: no new attempt before `retryAt_`.
    void Broke();

    int timeoutMs_;
    std::chrono::steady_clock::time_point retryAt_{};
    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

}  // namespace zv::av
