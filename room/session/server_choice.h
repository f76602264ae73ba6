#pragma once
// Which of the four room servers the room connection uses: by the network
// line at first, by the measured latency on the first reconnects, then in turn.
#include "net/server_address.h"

namespace zv {

// The entry for a fresh connect: line 1 entry 0, line 2 entry 1, otherwise
// entry 1 when the login chose the line automatically, else entry 0.
int ServerForLine(int netmode, bool automaticLine);
// The entry actually dialled: an index above 3 means 0, an empty entry means 0.
int DialledServer(int serverIndex, const ServerTable& servers);
// The first entry whose latency (unsigned) is below 999 and below every
// earlier one; `current` when none is.
int LowestLatencyServer(const ServerTable& servers, int current);
// The next entry, wrapping from 3 to 0.
inline int NextServer(int serverIndex) { return serverIndex >= 3 || serverIndex < 0 ? 0 : serverIndex + 1; }

}  // namespace zv
