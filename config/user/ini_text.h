#pragma once
// A Windows-style INI text edited the way the profile functions do it: values
// replaced in place, missing keys appended to their section, missing sections
// appended to the end. Section and key names compare without case; only the
// first section of a name is looked in.
//
// The keys a reader asks for are named up front and found in one pass over
// the lines, so a large file costs one pass, not one per key.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct IniName {
    std::string_view section;
    std::string_view key;
};

class IniText {
public:
    // Get and Set know the names in `names` only.
    IniText(std::string_view text, std::span<const IniName> names);

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);
    // Lines joined with CR LF.
    std::string Text() const;

private:
    static constexpr std::size_t kNone = std::size_t(-1);
    // A line of the text as read, or one set since (in `added_`).
    struct Line {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
        bool added = false;
    };
    struct Found {
        IniName name;
        std::size_t line = kNone;    // the key's line in the section's first header's part
        std::size_t header = kNone;  // that header
    };

    std::string_view LineText(std::size_t line) const;
    Found* Find(std::string_view section, std::string_view key);
    const Found* Find(std::string_view section, std::string_view key) const;
    // The first header of `section`, or kNone.
    std::size_t FindSection(std::string_view section) const;
    // End of the section starting at `header`: the next header or the end.
    std::size_t SectionEnd(std::size_t header) const;
    void InsertLine(std::size_t at, std::string text);
    void Replace(std::size_t at, std::string text);

    std::string text_;
    std::vector<std::string> added_;
    std::vector<Line> lines_;
    std::vector<std::size_t> headers_;  // every header line, ascending
    std::vector<Found> found_;
};

}  // namespace zv
