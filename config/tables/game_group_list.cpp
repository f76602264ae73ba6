/*
 * Reads gameGroup.dat lines of the form "id,name,imageNumber" into GameGroup records, appended in
 * file order.
 */
#include "config/tables/game_group_list.h"

#include "config/tables/data_lines.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {

bool GameGroupList::Load(const std::filesystem::path& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    LoadText({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    return true;
}

void GameGroupList::LoadText(std::string_view text) {
    ForEachPlainDataLine(text, [&](std::string_view line) {
        GameGroup g;
        int i = 0;
        // Fields after the third are ignored, and missing ones keep their defaults.
        ForEachItem(line, ',', [&](std::string_view field) {
            if (i == 0) g.id = ParseLeadingInt(field);
            if (i == 1) g.name = ToWide(field);
            if (i == 2) g.imageNumber = ParseLeadingInt(field);
            ++i;
        });
        // Every line that passes the filter becomes a group, including duplicates; a second load
        // appends.
        groups_.push_back(std::move(g));
    });
}

}  // namespace zv
