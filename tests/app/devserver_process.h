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
    // `extraSettings`: more members of devserver.json, e.g. R"("room_fault": "drop")".
    // `extraAccounts`: lines added to the sample accounts.txt.
    explicit DevServer(const std::string& mode = "normal", const std::string& version = "0.0.1.20",
                       const std::string& updateSite = {}, const std::string& extraSettings = {},
                       const std::string& extraAccounts = {});
    ~DevServer();
    bool Ready() const { return loginPort_ != 0; }
    std::uint16_t loginPort() const { return loginPort_; }
    std::uint16_t httpPort() const { return httpPort_; }
    // The room server of network line 0 or 1.
    std::uint16_t roomPort(int line = 0) const { return roomPorts_[line & 1]; }
    std::uint16_t picturePort() const { return picturePort_; }
    // The body of GET `path` on the site ("" when it does not answer).
    std::string Get(const std::string& path) const;

private:
    TempDir config_;
    int pid_ = -1;
    std::uint16_t loginPort_ = 0;
    std::uint16_t httpPort_ = 0;
    std::uint16_t roomPorts_[2] = {0, 0};
    std::uint16_t picturePort_ = 0;
};

}  // namespace zv::testing
