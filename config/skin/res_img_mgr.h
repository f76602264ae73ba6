#pragma once
// The image store: entries by number and by path. The base keeps the two maps
// and the lookups; a derived store decides how files are loaded and cleared.
#include <map>
#include <string>

namespace zv {

template <typename Entry>
class CResImgMgrT {
public:
    virtual ~CResImgMgrT() = default;

    virtual int Load(const std::string& /*confFile*/) { return 0; }
    virtual void Clear() {}

    virtual Entry* ById(int id) const {
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    virtual Entry* ByName(const std::u16string& path) const {
        auto it = byName_.find(path);
        return it == byName_.end() ? nullptr : it->second;
    }
    virtual bool IdOf(const Entry* entry, int& id) const {
        for (const auto& [key, value] : byId_) {
            if (value == entry) {
                id = key;
                return true;
            }
        }
        return false;
    }
    virtual bool NameOf(const Entry* entry, std::u16string& path) const {
        for (const auto& [key, value] : byName_) {
            if (value == entry) {
                path = key;
                return true;
            }
        }
        return false;
    }

protected:
    std::map<int, Entry*> byId_;
    std::map<std::u16string, Entry*> byName_;
};

}  // namespace zv
