#include "net/latency_monitor.h"

#include <atomic>
#include <cstring>

namespace zv {
namespace {

unsigned ProbeEntry(const ServerAddress& entry, const LatencyMonitorLogic::Probe& probe) {
    char host[sizeof entry.host + 1] = {};  // terminated even if the table entry is not
    std::memcpy(host, entry.host, sizeof entry.host);
    return probe(host);
}

}  // namespace

int LatencyImageState(unsigned latencyMs) {
    if (latencyMs >= 200) return kLatencyBad;
    if (latencyMs > 100) return kLatencyPoor;
    if (latencyMs > 60) return kLatencyFair;
    return kLatencyGood;
}

bool LatencyMonitorLogic::CountRound(unsigned latencyMs) {
    if (latencyMs > 200) return ++slowCount_ >= 3;
    // A fast round takes two off a positive count (which may leave it at -1).
    if (--slowCount_ < 0)
        slowCount_ = 0;
    else
        --slowCount_;
    return false;
}

LatencyMonitorLogic::Reading LatencyMonitorLogic::Round(ServerTable& table, int serverIndex, const Probe& probe) {
    const bool named = serverIndex >= 0 && serverIndex < static_cast<int>(table.size());
    const unsigned latency = named ? ProbeEntry(table[static_cast<std::size_t>(serverIndex)], probe) : 0;
    if (CountRound(latency)) {
        for (auto& entry : table) {
            if (entry.host[0] == '\0') continue;
            // The GUI thread reads these fields while the monitor writes them.
            std::atomic_ref<std::int32_t>(entry.latency).store(static_cast<std::int32_t>(ProbeEntry(entry, probe)));
        }
    }
    return {latency, LatencyImageState(latency)};
}

}  // namespace zv
