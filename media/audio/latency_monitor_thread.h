#pragma once
// The latency monitor's thread. The GUI thread hands it a copy of the room
// server table and the index in use each round; the thread probes, counts
// slow rounds, measures the whole table when they pile up, and posts the
// reading (with the table's measured latencies) back. So nothing the GUI
// thread owns is touched from here.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "net/latency_monitor.h"
#include "platform/window_runtime.h"

namespace zv {

// What a round posts back (lParam of the reply message; the receiver deletes it).
struct LatencyReport {
    unsigned latency = 0;
    int imageState = kLatencyGood;
    ServerTable table{};  // the latencies as the round left them
};

class LatencyMonitorThread {
public:
    LatencyMonitorThread(MessageLoop& loop, LatencyMonitorLogic::Probe probe);
    ~LatencyMonitorThread();
    LatencyMonitorThread(const LatencyMonitorThread&) = delete;
    LatencyMonitorThread& operator=(const LatencyMonitorThread&) = delete;

    // Starts the thread unless it runs already.
    void Start();
    bool Running() const { return worker_.joinable(); }
    // One round for `table` and `serverIndex`, answered to `window` as `message`.
    // A round asked for while one runs replaces the waiting one.
    void Request(WindowId window, unsigned message, const ServerTable& table, int serverIndex);

private:
    struct Round {
        WindowId window;
        unsigned message;
        ServerTable table;
        int serverIndex;
    };
    void Run();

    MessageLoop& loop_;
    LatencyMonitorLogic::Probe probe_;
    LatencyMonitorLogic logic_;  // the worker's only
    std::mutex lock_;
    std::condition_variable wake_;
    std::optional<Round> waiting_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace zv
