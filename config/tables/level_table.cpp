/*
 * Loads the deciphered level table line by line. Each line, split at ';', must have exactly eight
 * fields. The row id is decimal when the first field is 1 and hexadecimal otherwise. Each new id
 * gets its row plus up to two icons read from the head folder into icons1_ and icons2_. An icon
 * that cannot be read leaves no map entry, so Icon1 and Icon2 return null for it.
 */
#include "config/tables/level_table.h"

#include <vector>

#include "config/enciphered_text_file.h"
#include "config/tables/data_lines.h"
#include "platform/code_page.h"

namespace zv {
namespace {

constexpr std::size_t kFields = 8;

// Returns false for an empty name or an unreadable image; the callers ignore the result.
bool LoadImage(const std::filesystem::path& folder, std::u16string_view name, std::map<std::int32_t, QImage>& map,
               std::int32_t id) {
    if (name.empty()) return false;
    QImage image(QString::fromStdString(DataFilePath(folder, name).string()));
    if (image.isNull()) return false;
    map.emplace(id, std::move(image));
    return true;
}

}  // namespace

// Replacing '\' after the UTF-8 conversion cannot touch multi-byte characters, whose bytes are
// never ASCII. Example: "lv\1.png" gives folder/lv/1.png.
std::filesystem::path DataFilePath(const std::filesystem::path& folder, std::u16string_view name) {
    std::string rel = WideToUtf8(name);
    for (char& c : rel)
        if (c == '\\') c = '/';
    return folder / rel;
}

bool LevelTable::Load(const std::filesystem::path& path, const std::filesystem::path& headDirectory) {
    auto plain = ReadEncipheredTextFile(path);
    if (!plain) return false;
    LoadText(*plain, headDirectory);
    return true;
}

void LevelTable::LoadText(std::string_view plain, const std::filesystem::path& headDirectory) {
    ForEachDataLine(plain, [&](std::string_view line) {
        std::vector<std::string_view> f;
        ForEachItem(line, ';', [&](std::string_view item) { f.push_back(item); });
        // Lines with any other field count are skipped silently.
        if (f.size() != kFields) return;
        LevelRow row;
        // Example: "1;12;..." gives id 12, and "0;1A;..." gives id 0x1A = 26.
        row.id = ParseLeadingInt(f[0]) == 1 ? ParseLeadingInt(f[1]) : ParseLeadingHex(f[1]);
        row.name = ToWide(f[2]);
        row.icon1 = ToWide(f[3]);
        row.icon2 = ToWide(f[4]);
        row.announceText = ToWide(f[5]);
        // Both numbers are cut to 16 bits.
        row.sortWeight = static_cast<std::int16_t>(ParseLeadingInt(f[6]));
        row.extra = static_cast<std::int16_t>(ParseLeadingInt(f[7]));
        AddRow(std::move(row), headDirectory);
    });
}

void LevelTable::AddRow(LevelRow row, const std::filesystem::path& headDirectory) {
    const std::int32_t id = row.id;
    // Because the first row wins, the icons of a later duplicate row are never loaded.
    if (rows_.contains(id)) return;  // the first row of an id wins
    LoadImage(headDirectory, row.icon1, icons1_, id);
    LoadImage(headDirectory, row.icon2, icons2_, id);
    rows_.emplace(id, std::move(row));
}

void LevelTable::Clear() {
    // All three maps are cleared together, so no icon outlives its row.
    rows_.clear();
    icons1_.clear();
    icons2_.clear();
}

const LevelRow* LevelTable::Find(std::int32_t id) const {
    auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : &it->second;
}

const QImage* LevelTable::Icon1(std::int32_t id) const {
    auto it = icons1_.find(id);
    return it == icons1_.end() ? nullptr : &it->second;
}

const QImage* LevelTable::Icon2(std::int32_t id) const {
    auto it = icons2_.find(id);
    return it == icons2_.end() ? nullptr : &it->second;
}

}  // namespace zv
