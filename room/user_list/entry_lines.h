#pragma once
// The lines a user's arrival and departure put into the public chat view:
// attribute lines, the level line in its entering or list-complete form, and
// the leave or kick line. Each is a filled text slot (HTML of the chat view).
#include <cstdint>
#include <string>
#include <vector>

#include "chat/text_info_mgr.h"
#include "config/tables/level_table.h"
#include "room/user_list/room_user.h"

namespace zv {

struct EntryLineContext {
    const LevelTable& levels;
    const CTextInfoMgr& texts;
    std::u16string folder;  // the program folder, as the templates address pictures
};

enum class LevelLineForm { kEntering, kListComplete };

// One line per set announcement bit (0..8, then 16..24) whose row exists.
std::vector<std::u16string> AttributeLines(const EntryLineContext& c, const RoomUser& user);
// Empty when this user gets no level line in this form.
std::u16string LevelLine(const EntryLineContext& c, const RoomUser& user, LevelLineForm form);
// "… 离开了房间" through slot 25; empty when his level has no row.
std::u16string LeftLine(const EntryLineContext& c, const RoomUser& user);
// The kick line through slot 8; `kicker` may be missing from the list.
std::u16string KickedLine(const EntryLineContext& c, const RoomUser& user, const RoomUser* kicker,
                          std::uint32_t kickerId);

}  // namespace zv
