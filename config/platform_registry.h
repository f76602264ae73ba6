#pragma once
// The platforms the client knows, each naming its configuration file. Only the
// built-in default entry ("当前平台", globalconf.ini) exists unless one is added.
#include <string>
#include <vector>

namespace zv {

struct PlatformEntry {
    int id = 0;
    std::u16string name;
    std::string configFile;
};

class PlatformRegistry {
public:
    static PlatformRegistry& Get();  // created on first use
    static void Destroy();           // at exit

    const PlatformEntry& Lookup(int id) const;  // the default entry when unknown
    bool HasEntries() const { return !entries_.empty(); }
    void Add(PlatformEntry entry) { entries_.push_back(std::move(entry)); }
    const PlatformEntry& Default() const { return default_; }

private:
    PlatformEntry default_{0, u"当前平台", "globalconf.ini"};
    std::vector<PlatformEntry> entries_;
};

}  // namespace zv
