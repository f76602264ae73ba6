/*
 * Reads the platform table from an enciphered text file into three pieces of state: display names
 * by id, the ordered ids to show, and the current id. Load deciphers the file and passes the text
 * to LoadText, which dispatches each config line on its key. LoadText only adds to what is already
 * held, so call Clear first for a fresh table.
 */
#include "config/tables/platform_list.h"

#include "config/enciphered_text_file.h"
#include "config/tables/data_lines.h"
#include "platform/code_page.h"

namespace zv {

bool PlatformList::Load(const std::filesystem::path& path) {
    auto plain = ReadEncipheredTextFile(path);
    if (!plain) return false;
    LoadText(*plain);
    return true;
}

void PlatformList::LoadText(std::string_view plain) {
    ForEachConfigLine(plain, [&](std::string_view key, std::string_view value) {
        if (key == "platform") {
            auto sep = value.find(';');
            // A platform value must hold exactly one ';': "3;Name" is taken, while "3" or "3;a;b"
            // is skipped.
            if (sep == std::string_view::npos || value.find(';', sep + 1) != std::string_view::npos) return;
            // A repeated id overwrites the earlier name.
            names_[ParseLeadingInt(value.substr(0, sep))] = ToWide(value.substr(sep + 1));
        } else if (key == "showlist") {
            // Every showlist line appends its ids in order, and blank items between separators add
            // nothing.
            ForEachNonBlankItem(value, ';', [&](std::string_view id) { shown_.push_back(ParseLeadingInt(id)); });
        } else if (key == "curplatform") {
            current_ = ParseLeadingInt(value);
        }
    });
}

void PlatformList::Clear() {
    names_.clear();
    shown_.clear();
    current_ = 0;
}

std::u16string PlatformList::Name(int id) const {
    auto it = names_.find(id);
    return it == names_.end() ? std::u16string() : it->second;
}

}  // namespace zv
