#pragma once
// Family names by family number (family.conf): "number name" records, the
// names kept as code-page bytes of at most 31 bytes.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace zv {

class FamilyTable {
public:
    static constexpr std::size_t kMaxNameBytes = 31;

    bool Load(const std::filesystem::path& path);  // a missing file leaves the table empty
    void LoadText(std::u16string_view text);
    void Clear() { names_.clear(); }

    // Code-page bytes; empty when the number is unknown.
    std::string Name(int number) const;
    std::size_t Size() const { return names_.size(); }

private:
    std::map<int, std::string> names_;
};

}  // namespace zv
