#pragma once
// The reference servers of devserver/ run from a private copy, so each test
// publishes its own update site (devserver serves /update/ from the folder
// beside its scripts). Free ports; stopped when the object goes.
#include <cstdint>
#include <map>
#include <string>

#include "tests/app/app_fixture.h"

namespace zv::testing {

class ReferenceSite {
public:
    // `version`: the client version the login server reports.
    explicit ReferenceSite(const std::string& version);
    ~ReferenceSite();
    bool Ready() const { return loginPort_ != 0 && httpPort_ != 0; }
    std::uint16_t loginPort() const { return loginPort_; }
    std::string Url(const std::string& path) const;
    // Publishes `files` (relative path -> bytes) with the project's list maker
    // as update/auto.xml; false when the maker fails.
    bool Publish(const std::map<std::string, std::string>& files);

private:
    TempDir root_;
    int pid_ = -1;
    std::uint16_t loginPort_ = 0;
    std::uint16_t httpPort_ = 0;
};

}  // namespace zv::testing
