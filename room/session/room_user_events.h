#pragma once
// The user events of a room: users entering, the user list, users leaving,
// and the changes to one user (titles, nickname, colour, signature,
// location, flowers, address line), the manager list and the channel rows;
// plus the user actions the list's menu offers.
#include <cstddef>
#include <cstdint>

#include "room/channel_list.h"
#include "room/room_events.h"
#include "room/room_records.h"
#include "room/session/room_context.h"

namespace zv {

class RoomUserEvents {
public:
    explicit RoomUserEvents(RoomContext& room) : room_(room) {}

    void OnUserEntered(const RoomUserRecord& record);
    void OnUserList(const UserListCount& count, const RoomUserRecord* records);
    // Users are listed; roles, layout and everybody's entry lines follow.
    void OnListComplete();
    // A user left, or was kicked by `kickerId` (0: he left).
    void OnUserLeft(std::uint32_t userId, std::uint32_t kickerId);

    void OnLords(std::uint32_t lordId, std::uint32_t partnerId);
    void OnNickname(std::uint32_t userId, const char* nickname, std::size_t width);
    void OnVestColour(std::uint32_t userId, std::uint32_t colour);
    // Event 30: the server saved the own information; what differs from the
    // own record is announced to the room, then the record takes it.
    void OnUserInfo(const UserInfoReply& reply);
    void OnFlower(std::uint32_t userId);
    void OnFriendAdded(std::uint32_t ownId, std::uint32_t friendId);
    // Events 128 / 130 / 80: head u32, user id, s16 length, then the text.
    void OnSignature(const std::uint8_t* copy);
    void OnLocation(const std::uint8_t* copy);
    void OnAddress(const std::uint8_t* copy);
    void OnManagers(const std::uint8_t* copy);
    void OnUserChannel(std::uint32_t userId, std::uint32_t channelId);

    void DropChannelRows() { room_.users.ClearChannels(); }
    void AddChannelRow(const ChannelEntry& slot);
    void LayOutAgain() { room_.userList.Relayout(); }

    // Menu actions on a user by id.
    void AddClosedFriend(std::uint32_t userId);
    void ShowUserInfo(std::uint32_t userId);
    void QueryIp(std::uint32_t userId);
    void QuerySignature(std::uint32_t userId);
    void QueryLocation(std::uint32_t userId);

private:
    // The record as a prepared entry, stored and listed; nullptr when dropped.
    RoomUser* Store(const RoomUserRecord& record, bool withListValue);
    void AnnounceEntry(const RoomUser& user);
    void Relist(RoomUser& user);

    RoomContext& room_;
};

}  // namespace zv
