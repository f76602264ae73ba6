#pragma once
// The reference servers with an update site of the test's own, so each test
// publishes its own files. Free ports; stopped when the object goes.
#include <cstdint>
#include <map>
#include <string>

#include "tests/app/app_fixture.h"
#include "tests/app/devserver_process.h"

namespace zv::testing {

class ReferenceSite {
public:
    // `version`: the client version the login server reports.
    explicit ReferenceSite(const std::string& version);
    bool Ready() const { return server_.Ready() && server_.httpPort() != 0; }
    std::uint16_t loginPort() const { return server_.loginPort(); }
    std::string Url(const std::string& path) const;
    // Publishes `files` (relative path -> bytes) with the project's list maker
    // as update/auto.xml; false when the maker fails.
    bool Publish(const std::map<std::string, std::string>& files);

private:
    TempDir site_;
    DevServer server_;
};

}  // namespace zv::testing
