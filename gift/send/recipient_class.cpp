/*
 * Sorts room users into the recipient classes of kRecipientClasses, for the group-send and
 * multi-recipient windows. Classes 0 to 5 accept fixed sets of level values, and each wider set
 * contains the narrower one before it (0 in 1, 2 in 3, 4 in 5). Classes 6 and 9 test single bits
 * of level and roomRole, 7 and 8 test mic flags, and 10 and 11 reject particular level values.
 */
#include "gift/send/recipient_class.h"

#include <algorithm>
#include <initializer_list>

namespace zv {
namespace {

bool LevelIn(std::uint32_t level, std::initializer_list<std::uint32_t> levels) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

bool InRecipientClass(int value, const RoomUser& u) {
    switch (value) {
        // The level must equal one of the listed values exactly, so a level with any extra bit
        // matches none of them.
        case 0: return LevelIn(u.level, {320, 576, 832});
        case 1: return LevelIn(u.level, {320, 576, 832, 1088, 1344, 1600, 1856, 2112, 2368});
        case 2: return u.level == 1088;
        case 3: return LevelIn(u.level, {1088, 1344, 1600, 1856, 2112, 2368});
        case 4: return u.level == 1600;
        case 5: return LevelIn(u.level, {1600, 1856, 2112, 2368});
        // Any level with bit 0x10 set counts here, whatever its other bits are.
        case 6: return (u.level & 0x10) != 0;
        case 7: return u.Has(kOnPublicMic);
        case 8: return u.Has(kOnPrivateMic);
        case 9: return (u.roomRole & 0x20) != 0;
        // Class 11 (全房间) lets in every user whose level is not 0, and class 10 also drops level
        // 64.
        case 10: return u.level != 0 && u.level != 64;
        case 11: return u.level != 0;
        default: return false;
    }
}

}  // namespace zv
