#pragma once
// The level table (color.dat): one row per level code, room role, title,
// announcement, badge and manager-by-level row, each with two icons that are
// loaded from the program's Head folder into two maps keyed by row id.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <QImage>

namespace zv {

struct LevelRow {
    std::int32_t id = 0;
    std::u16string name;
    std::u16string icon1;  // file names under <programDirectory>/Head
    std::u16string icon2;
    std::u16string announceText;
    std::int16_t sortWeight = 0;
    std::int16_t extra = 0;  // kept, the room does not use it
};

class LevelTable {
public:
    // Reads the enciphered file; a missing or damaged file leaves the table empty.
    bool Load(const std::filesystem::path& path, const std::filesystem::path& headDirectory);
    // Adds the rows of deciphered text.
    void LoadText(std::string_view plain, const std::filesystem::path& headDirectory);
    void Clear();

    const LevelRow* Find(std::int32_t id) const;
    // Nullptr when the row has no loaded icon.
    const QImage* Icon1(std::int32_t id) const;
    const QImage* Icon2(std::int32_t id) const;
    std::size_t Size() const { return rows_.size(); }
    const std::map<std::int32_t, LevelRow>& Rows() const { return rows_; }

private:
    void AddRow(LevelRow row, const std::filesystem::path& headDirectory);

    std::map<std::int32_t, LevelRow> rows_;
    std::map<std::int32_t, QImage> icons1_;
    std::map<std::int32_t, QImage> icons2_;
};

// <headDirectory>/<name> for a name from a data file ("\" taken as a separator).
std::filesystem::path DataFilePath(const std::filesystem::path& folder, std::u16string_view name);

}  // namespace zv
