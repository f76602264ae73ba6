#pragma once
// The reference servers (devserver/run.py) started for one test with its own
// settings and accounts, on free ports; stopped when the object goes.
#include <cstdint>
#include <string>

#include "app_fixture.h"

namespace zv::testing {

class DevServer {
public:
    // `mode`: normal, refuse, stall, drop, close, short or unknown.
    // `updateSite`: the folder served under /update/ (empty: the bundled one).
    explicit DevServer(const std::string& mode = "normal", const std::string& version = "0.0.1.20",
                       const std::string& updateSite = {});
    ~DevServer();
    bool Ready() const { return loginPort_ != 0; }
    std::uint16_t loginPort() const { return loginPort_; }
    std::uint16_t httpPort() const { return httpPort_; }

private:
    TempDir config_;
    int pid_ = -1;
    std::uint16_t loginPort_ = 0;
    std::uint16_t httpPort_ = 0;
};

}  // namespace zv::testing
