/*
 * Copies a server user record into a room user entry field by field, with gender clamped and the
 * nickname read from one byte less than its field.
 */
#include "room/session/user_record.h"

#include "platform/code_page.h"

namespace zv {

void FillFromRecord(RoomUser& u, const RoomUserRecord& r, bool withListValue) {
    u.rowKind = kUserRow;
    u.userId = r.userId;
    u.level = r.level;
    u.familyId = r.familyId;
    u.vestColor = r.vestColor;
    // When not asked, the entry keeps whatever listValue it already had.
    if (withListValue) u.listValue = r.listValue;
    u.sealId = r.sealId;
    u.sealExpiry = r.sealExpiry;
    u.ipAddress = r.ipAddress;
    u.userFlags = r.userFlags;
    u.value36 = r.value36;
    u.badges = r.badges;
    u.chargeParam1 = r.chargeParam1;
    u.chargeParam2 = r.chargeParam2;
    u.micSlot = r.micSlot;
    // A negative gender is stored as 0.
    u.gender = r.gender < 0 ? 0 : std::uint32_t(r.gender);
    u.flowerCount = r.flowerCount;
    u.channelId = r.channelId;
    // The field's last byte is never passed on, whatever it holds.
    u.nickname = std::string(FieldText(r.nickname, sizeof r.nickname - 1));
}

}  // namespace zv
