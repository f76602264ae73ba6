#pragma once
// Two or more engines in one process meeting through the reference media
// relay, with notifies that record what they are handed.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "outside/avmodule/av_module_mgr.h"
#include "tests/support/engine_calls.h"
#include "tests/support/media_logs.h"
#include "tests/support/media_relay_process.h"

namespace zv::av::testing {

// Polls `done` until it holds or `limit` passes.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace zv::av::testing
