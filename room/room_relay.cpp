/*
 * Turns each room event message and its heap copy into updates of the relay's own state and calls
 * on the room window. The state is the two entry flags, the own id in the shared JoinParams, the
 * own channel and the channel list. OnMessage takes only messages that IsRoomEvent accepts, and
 * returns false for any other without touching it. Each accepted message ends in
 * FreeRoomEventCopy, so the room window may use the copy only while its call runs.
 */
#include "room/room_relay.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/packet_header.h"
#include "room/room_events.h"
#include "room/room_messages.h"

namespace zv {
namespace {

// memcpy reads the record without any alignment rule, so odd payload offsets such as 17 work; the
// caller must ensure sizeof(Record) bytes are present.
template <class Record>
Record RecordAt(const std::uint8_t* bytes) {
    Record r;
    std::memcpy(&r, bytes, sizeof r);
    return r;
}

// Relies on the UM_ROOM_ numbering placing the events between JOINED and NOTIFY. The two error
// notices are excluded: the handler sends them with lParam 0, so there is no copy to free.
bool IsRoomEvent(unsigned msg) {
    return msg >= UM_ROOM_JOINED && msg <= UM_ROOM_NOTIFY && msg != UM_ROOM_SOCKET_ERROR &&
           msg != UM_ROOM_RECV_ERROR;
}

}  // namespace

bool RoomRelay::OnMessage(unsigned msg, WParam wParam, LParam copy) {
    if (!IsRoomEvent(msg)) return false;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy);
    switch (msg) {
        case UM_ROOM_ERROR:
            // Setting leftRoomMark here makes later USER_REMOVED events be swallowed until a join
            // or switch reply clears it.
            joinRefused = leftRoomMark = true;
            // The first 32-bit word is cut to 16 bits, so 0x00010005 reports 5.
            if (IRoomWindow* room = Room()) room->OnServerError(static_cast<std::uint16_t>(RecordAt<std::uint32_t>(bytes)));
            break;
        case UM_ROOM_JOINED:
            // Own id and channel are stored before forwarding, so the room window already sees the
            // new values.
            OnJoined(bytes);
            Forward(RW_JOINED, wParam, copy);
            break;
        // Idle events are only freed.
        case UM_ROOM_IDLE: break;
        case UM_ROOM_USER_REMOVED:
            // After leaving or a server error, removal notices are not passed on.
            if (!leftRoomMark) Forward(RW_USER_REMOVED, wParam, copy);
            break;
        case UM_ROOM_CHANNEL_SWITCHED:
            OnChannelSwitched(bytes);
            Forward(RW_CHANNEL_SWITCHED, wParam, copy);
            break;
        case UM_ROOM_CHANNELS: OnChannels(bytes); break;
        case UM_ROOM_NOTIFY: OnNotify(wParam, bytes); break;
        case UM_ROOM_ACCOUNT:
            if (onAccountUpdate) onAccountUpdate(RecordAt<AccountUpdate>(bytes));
            break;
        // An unmapped message gives number 0, which Forward drops, so it is only freed.
        default: Forward(RoomWindowMessageFor(msg), wParam, copy); break;
    }
    FreeRoomEventCopy(copy);
    return true;
}

void RoomRelay::Forward(unsigned number, WParam wParam, LParam copy) {
    if (IRoomWindow* room = Room(); room && number) room->OnRoomMessage(number, wParam, copy);
}

// join_ is the JoinParams shared with the request builders, so later keep-alive and switch
// requests carry this own id.
void RoomRelay::OnJoined(const std::uint8_t* payload) {
    const auto head = RecordAt<JoinReplyHead>(payload);
    joinRefused = leftRoomMark = false;
    join_.ownId = head.ownId;
    ownChannel = head.ownChannel;
    if (onJoined) onJoined(head);
}

// Unlike a join reply, onJoined is not called here.
void RoomRelay::OnChannelSwitched(const std::uint8_t* reply) {
    // Offsets from the payload: own id at 0, channel at 17.
    joinRefused = leftRoomMark = false;
    join_.ownId = RecordAt<std::uint32_t>(reply);
    ownChannel = RecordAt<std::uint32_t>(reply + 17);
}

// The channel list is updated even without a room window; only the notices to the window are
// skipped.
void RoomRelay::OnChannels(const std::uint8_t* packet) {
    const auto length = static_cast<std::size_t>(ReadPacketHeader(packet).length);
    const ChannelList::Outcome outcome = channels.Apply(packet, length);
    IRoomWindow* room = Room();
    if (!room || outcome == ChannelList::Outcome::Dropped) return;
    if (outcome == ChannelList::Outcome::Managers) {
        const auto head = RecordAt<ManagerListRecord>(packet + kPacketHeaderSize);
        const std::size_t idsAt = kPacketHeaderSize + sizeof head;
        // Caps the count at the ids actually present. For example, with 20 bytes after the head, a
        // head count of 9 yields 5 ids.
        const std::size_t count = std::min<std::size_t>(head.count, (length - idsAt) / 4);
        std::vector<std::uint32_t> ids(count);
        if (count) std::memcpy(ids.data(), packet + idsAt, count * 4);
        room->OnChannelManagers(head, ids);
        return;
    }
    // Rows are rebuilt from scratch. Each slot is passed by pointer into the live list, so it is
    // valid only during the call.
    room->OnRoomMessage(RW_DROP_CHANNEL_ROWS, 0, 0);
    for (const ChannelEntry& slot : channels.entries())
        if (slot.channelId != 0) room->OnRoomMessage(RW_ADD_CHANNEL_ROW, 0, reinterpret_cast<LParam>(&slot));
    room->OnChannelRowsRebuilt();
    if (outcome == ChannelList::Outcome::RowsAndNames) room->OnChannelNamesChanged();
}

// The notice type arrives in wParam; the records start after the packet header.
void RoomRelay::OnNotify(WParam type, const std::uint8_t* packet) {
    IRoomWindow* room = Room();
    if (!room) return;
    const std::uint8_t* payload = packet + kPacketHeaderSize;
    switch (type) {
        case 229: room->OnGiftNotice(RecordAt<GiftRecord>(payload)); break;
        case 230: {
            InviteRecord invitation{};  // the invitation is the answer's first 16 bytes
            std::memcpy(&invitation, payload, 16);
            room->OnInvitation(invitation);
            break;
        }
        // The answer reads a whole InviteRecord, unlike the 16-byte invitation above.
        case 231: room->OnInvitationAnswer(RecordAt<InviteRecord>(payload)); break;
        default: break;
    }
}

}  // namespace zv
