/*
 * Picks which of the four room server entries to use: by network mode, by whether the chosen entry
 * has a port, or by lowest latency.
 */
#include "room/session/server_choice.h"

#include <cstdint>

namespace zv {

int ServerForLine(int netmode, bool automaticLine) {
    if (netmode == 1) return 0;
    if (netmode == 2) return 1;
    return automaticLine ? 1 : 0;
}

int DialledServer(int serverIndex, const ServerTable& servers) {
    if (serverIndex < 0 || serverIndex > 3) return 0;
    // An index outside 0..3 or an entry with port 0 falls back to entry 0.
    return servers[serverIndex].port == 0 ? 0 : serverIndex;
}

int LowestLatencyServer(const ServerTable& servers, int current) {
    std::uint32_t best = 999;
    for (int i = 0; i < 4; ++i) {
        // A negative latency turns huge when cast and never wins; ties keep the earlier entry, so
        // latencies 120, 80, 80 pick entry 1.
        const auto latency = static_cast<std::uint32_t>(servers[i].latency);
        if (latency < best) {
            best = latency;
            current = i;
        }
    }
    return current;
}

}  // namespace zv
