#pragma once
// Turns readiness of a non-blocking TCP socket into the three events the
// connection logic expects: connect completed (with error), readable, and
// closed (with error). Shared by both message loops.
#include <optional>
#include <poll.h>

#include "platform/window_runtime.h"

namespace zv {

struct SocketWatch {
    int fd = -1;
    WindowId window = 0;
    unsigned msg = 0;
    bool connecting = false;
    bool finished = false;  // after a close or failed connect nothing more is reported
    bool wantWrite = false;  // report FD_WRITE while the socket can take bytes

    // poll() events to wait for in the current state (0 when finished).
    short PollEvents() const;
    // The event word to deliver for what poll() reported, if any; advances the state.
    std::optional<LParam> Translate(short revents);
};

}  // namespace zv
