#pragma once
// The main frame's first step for tests, fuzzing and benchmarks: a window
// that hands every message to the room relay.
#include "platform/window_runtime.h"
#include <vector>

#include "room/room_relay.h"

namespace zv::testing {

class RelayFrame final : public IWindowProc {
public:
    explicit RelayFrame(RoomRelay& relay) : relay_(relay) {}
    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        if (!relay_.OnMessage(msg, w, l)) other.push_back(msg);
        return 0;
    }
    std::vector<unsigned> other;  // what the relay left alone

private:
    RoomRelay& relay_;
};

}  // namespace zv::testing
