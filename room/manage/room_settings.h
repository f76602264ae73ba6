#pragma once
// What the room's information, switches and notices events bring: the room
// information replaced (events 35/36) with its password kept in the clear for
// the information page, the server's confirmations (33, 38), and the three
// notices (events 50/51), of which the two shown in the chat are repeated
// every ten minutes and whenever they change.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "room/session/room_context.h"

namespace zv {

enum NoticeSlot : int { kNoticeRechargePicture = 0, kNoticePublic = 1, kNoticeVideoPane = 2, kNoticeSlots = 3 };

constexpr unsigned kNoticeTimer = 1310;
constexpr unsigned kNoticeRepeatMs = 600000;

class RoomSettings {
public:
    explicit RoomSettings(RoomContext& room) : room_(room) {}

    void OnInfoSaved() { room_.SystemLine(u"设置房间信息成功!"); }
    void OnManagersSaved() { room_.SystemLine(u"设置房间管理列表成功!"); }
    // Event 35/36: a RoomInfoRecord and the special list, `size` bytes.
    void OnInfoChanged(const std::uint8_t* payload, std::size_t size);
    // Event 50/51: `count` notice records in `size` bytes.
    void OnNotices(std::size_t count, const std::uint8_t* payload, std::size_t size);
    // The ten-minute repetition starts (again) when the user list is complete.
    void StartNoticeTimer();
    void OnTimer(unsigned id);
    // A new visit: nothing of the last room stays.
    void Clear();

    const std::u16string& Notice(int slot) const { return notices_[slot]; }
    // The room password as the last information event gave it (code page).
    const std::string& RoomPassword() const { return password_; }
    // The fields of the information record the client keeps without reading.
    std::uint32_t value8 = 0;
    std::uint16_t value14 = 0;

private:
    void RepeatNotices();

    RoomContext& room_;
    std::array<std::u16string, kNoticeSlots> notices_;
    std::string password_;
};

}  // namespace zv
