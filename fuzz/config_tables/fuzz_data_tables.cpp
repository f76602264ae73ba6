// Every data-table parser over the same bytes: the deciphered texts of
// color.dat, font.dat and platform.dat, the plain game files, family.conf.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "config/enciphered_text_file.h"
#include "config/tables/family_table.h"
#include "config/tables/game_group_list.h"
#include "config/tables/game_table.h"
#include "config/tables/level_table.h"
#include "config/tables/platform_list.h"
#include "config/tables/privilege_table.h"
#include "config/tables/unicode_text_file.h"

// The same bytes go to each parser in turn, each into a fresh object, so one parser's result never
// reaches another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A head folder in the temp directory that this code never creates, so icon lookups run
    // against a folder without pictures.
    static const auto head = std::filesystem::temp_directory_path() / "zv_fuzz_no_head";
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    zv::LevelTable levels;
    levels.LoadText(bytes, head);
    // Asks for the icon of every row id the parse produced.
    for (const auto& [id, row] : levels.Rows()) (void)levels.Icon1(id);
    zv::PrivilegeTable privileges;
    privileges.LoadText(bytes);
    if (auto* p = privileges.Find(0)) (void)p->AllowsRank(0);
    zv::PlatformList platforms;
    platforms.LoadText(bytes);
    zv::GameTable games;
    games.LoadText(bytes);
    (void)games.GamesOfGroup(1);
    zv::GameGroupList groups;
    groups.LoadText(bytes);
    zv::FamilyTable families;
    // Only the family table is given the bytes through DecodeUnicodeText; the other parsers take
    // them raw.
    families.LoadText(zv::DecodeUnicodeText(bytes));
    (void)zv::DecipherTextFile(bytes);
    return 0;
}
