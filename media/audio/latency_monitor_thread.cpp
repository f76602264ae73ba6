/*
 * Runs latency rounds on one worker thread: Request leaves at most one round waiting, Run takes
 * it, probes through logic_ and posts a heap-allocated LatencyReport to the asking window. The
 * destructor raises stopping_ and joins the worker.
 */
#include "media/audio/latency_monitor_thread.h"

#include <utility>

namespace zv {

LatencyMonitorThread::LatencyMonitorThread(MessageLoop& loop, LatencyMonitorLogic::Probe probe)
    : loop_(loop), probe_(std::move(probe)) {}

LatencyMonitorThread::~LatencyMonitorThread() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();  // a probe gives up within a second
}

void LatencyMonitorThread::Start() {
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
}

void LatencyMonitorThread::Request(WindowId window, unsigned message, const ServerTable& table, int serverIndex) {
    {
        std::lock_guard guard(lock_);
        waiting_ = Round{window, message, table, serverIndex};
    }
    wake_.notify_one();
}

void LatencyMonitorThread::Run() {
    for (;;) {
        Round round;
        {
            std::unique_lock guard(lock_);
            // Wakes for a stop or a waiting round; a stop wins even over a waiting round, which is
            // then dropped.
            wake_.wait(guard, [this] { return stopping_ || waiting_; });
            if (stopping_) return;
            round = *std::exchange(waiting_, std::nullopt);
        }
        const auto reading = logic_.Round(round.table, round.serverIndex, probe_);
        // Allocated so it outlives this loop; the function handed to Post deletes it.
        auto* report = new LatencyReport{reading.latency, reading.imageState, round.table};
        loop_.Post(round.window, round.message, 0, reinterpret_cast<LParam>(report),
                   [](LParam p) { delete reinterpret_cast<LatencyReport*>(p); });
    }
}

}  // namespace zv
