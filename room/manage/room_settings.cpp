/*
 * Applies room information and notice events to the room context, and keeps the notices and the
 * clear password. Records for another room are ignored, and both handlers end with
 * room_.Changed(). RepeatNotices rewrites the chat notices when they change and on the loop timer
 * StartNoticeTimer sets, which Clear kills.
 */
#include "room/manage/room_settings.h"

#include <algorithm>
#include <cstring>

#include "net/scramble.h"
#include "platform/code_page.h"
#include "room/room_information.h"
#include "room/room_records.h"
#include "room/session/copy_read.h"

namespace zv {

void RoomSettings::OnInfoChanged(const std::uint8_t* payload, std::size_t size) {
    // The record must fit whole before it is read; events for another room are then ignored.
    if (size < sizeof(RoomInfoRecord)) return;
    auto r = CopyAt<RoomInfoRecord>(payload, 0);
    if (r.roomId != room_.info.roomId) return;
    RoomInformation& info = room_.info;
    info.headId = r.headId;
    info.roomWord10 = r.roomWord10;
    info.ownerId = r.ownerId;
    info.deputyId1 = r.deputyId1;
    info.deputyId2 = r.deputyId2;
    info.roomSwitches = r.roomSwitches;
    info.roomName = std::string(FieldText(r.roomName, sizeof r.roomName));
    info.roomText = std::string(FieldText(r.roomText, sizeof r.roomText));
    value8 = r.value8;
    value14 = r.value14;
    // The password is unscrambled in the local copy before its text is taken.
    UnscrambleField(r.password, sizeof r.password);
    password_ = std::string(FieldText(r.password, sizeof r.password));
    RoomRoles& roles = room_.users.roles;
    roles.headId = r.headId;
    roles.ownerId = r.ownerId;
    roles.deputyId1 = r.deputyId1;
    roles.deputyId2 = r.deputyId2;
    // A count of 0 keeps the list the room has.
    const auto special = ReadSpecialList(payload, size, offsetof(RoomInfoRecord, tail));
    if (special && !special->empty()) roles.specialList = {special->begin(), special->end()};
    room_.RenewCaption();
    room_.SystemLine(room_.state.caption);
    room_.Changed();
}

void RoomSettings::OnNotices(std::size_t count, const std::uint8_t* payload, std::size_t size) {
    std::size_t at = 0;
    bool shownChanged = false;
    // At most three records are read, and reading stops when the bytes left cannot hold a record
    // head.
    for (std::size_t i = 0; i < std::min<std::size_t>(count, kNoticeSlots) && size - at >= sizeof(NoticeRecord); ++i) {
        const auto head = CopyAt<NoticeRecord>(payload, at);
        at += sizeof head;
        // Clamping the length to the bytes left keeps `at` within `size`, so `size - at` never
        // wraps.
        const std::size_t length = std::min<std::size_t>(head.length, size - at);
        // Cut at the terminator, or at the limit when a record has none.
        const std::string_view text = FieldText(payload + at, std::min(length, kMaxNoticeText - 1));
        at += length;
        // Skipped records still advance `at`, so the next record is read at its own offset.
        if (head.roomId != room_.info.roomId || head.slot >= kNoticeSlots) continue;
        std::u16string wide = ToWide(text);
        if (wide == notices_[head.slot]) continue;
        notices_[head.slot] = std::move(wide);
        // The recharge picture is not shown in the chat, so its change alone does not repeat the
        // notices.
        shownChanged |= head.slot != kNoticeRechargePicture;
    }
    if (shownChanged) RepeatNotices();
    room_.Changed();
}

void RoomSettings::StartNoticeTimer() {
    room_.env.loop.KillTimer(room_.window, kNoticeTimer);
    room_.env.loop.SetTimer(room_.window, kNoticeTimer, kNoticeRepeatMs);
}

void RoomSettings::OnTimer(unsigned id) {
    if (id == kNoticeTimer) RepeatNotices();
}

void RoomSettings::RepeatNotices() {
    // Only the public and video-pane notices are written, and an empty one is skipped.
    for (int slot : {kNoticePublic, kNoticeVideoPane})
        if (!notices_[slot].empty()) room_.SlotLine(9, notices_[slot]);
}

void RoomSettings::Clear() {
    notices_ = {};
    password_.clear();
    value8 = value14 = 0;
    room_.env.loop.KillTimer(room_.window, kNoticeTimer);
}

}  // namespace zv
