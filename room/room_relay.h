#pragma once
// The main frame's part of the room events: what it keeps itself (the two
// entry flags, the own id and channel, the channel slots), what it hands to
// the room window, and freeing every copy afterwards, room window or not.
#include <cstdint>
#include <functional>

#include "platform/window_runtime.h"
#include "room/channel_list.h"
#include "room/join_params.h"
#include "room/room_records.h"
#include "room/room_window_port.h"

namespace zv {

class RoomRelay {
public:
    explicit RoomRelay(JoinParams& join) : join_(join) {}

    void SetRoomWindow(IRoomWindow* room) { room_ = room; }
    // Whether the handler may take room events now.
    bool RoomOpen() const { return room_ && room_->HasNativeWindow() && room_->InRoom(); }

    // Handles a room event message (UM_ROOM_... with a handler copy) and
    // frees the copy. False for any other message, which is left alone.
    bool OnMessage(unsigned msg, WParam wParam, LParam copy);

    bool joinRefused = false;   // set by the server-error event; cleared by a join or switch reply
    bool leftRoomMark = false;  // set on leaving for another room and by the server-error event
    std::uint32_t ownChannel = 0;
    ChannelList channels;

    // The main frame's own work on a join reply (wait window, own values) and
    // on the own account's fields.
    std::function<void(const JoinReplyHead&)> onJoined;
    std::function<void(const AccountUpdate&)> onAccountUpdate;

private:
    void Forward(unsigned number, WParam wParam, LParam copy);
    void OnJoined(const std::uint8_t* payload);
    void OnChannelSwitched(const std::uint8_t* reply);
    void OnChannels(const std::uint8_t* packet);
    void OnNotify(WParam type, const std::uint8_t* packet);
    IRoomWindow* Room() const { return room_ && room_->HasNativeWindow() ? room_ : nullptr; }

    JoinParams& join_;
    IRoomWindow* room_ = nullptr;
};

}  // namespace zv
