#pragma once
// What the latency monitor decides each round: the indicator's image state and
// when to measure the whole room server table.
#include <functional>

#include "net/server_address.h"

namespace zv {

// Indicator image states.
enum LatencyImage : int { kLatencyBad = 2, kLatencyPoor = 4, kLatencyFair = 8, kLatencyGood = 16 };

// 2 at 200 ms or more, 4 above 100, 8 above 60, else 16 (a failed probe, 0, is 16).
int LatencyImageState(unsigned latencyMs);

class LatencyMonitorLogic {
public:
    using Probe = std::function<unsigned(const char* host)>;

    struct Reading {
        unsigned latency;
        int imageState;
    };

    // One round: probes the entry `serverIndex` names (0 when it names none),
    // counts slow rounds and, once three or more have piled up, probes every
    // non-empty entry and stores its latency.
    Reading Round(ServerTable& table, int serverIndex, const Probe& probe);

    int slowCount() const { return slowCount_; }

private:
    // Returns true when the whole table is due for measuring.
    bool CountRound(unsigned latencyMs);

    int slowCount_ = 0;
};

}  // namespace zv
