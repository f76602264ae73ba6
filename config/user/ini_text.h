#pragma once
// A Windows-style INI text edited the way the profile functions do it: values
// replaced in place, missing keys appended to their section, missing sections
// appended to the end. Section and key names compare without case.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class IniText {
public:
    explicit IniText(std::string_view text = {});

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Lines joined with CR LF.
    std::string Text() const;

private:
    // Index of the section's header line, or npos.
    std::size_t FindSection(std::string_view section) const;
    // End of the section starting at `header`: the next header or the end.
    std::size_t SectionEnd(std::size_t header) const;
    std::optional<std::size_t> FindKey(std::size_t header, std::string_view key) const;

    std::vector<std::string> lines_;
};

}  // namespace zv
