#include "room/room_window_standin.h"

#include <cstring>

#include "room/channel_list.h"
#include "room/room_events.h"
#include "room/room_messages.h"

namespace zv {

void RoomWindowStandIn::OnRoomMessage(unsigned number, WParam wParam, LParam copy) {
    Received r{number, wParam, {}};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy);
    // Only copies whose size the message itself tells are kept whole.
    std::size_t size = 0;
    switch (number) {
        case RW_USER_LIST: size = reinterpret_cast<const UserListCount*>(wParam)->itemCount * sizeof(RoomUserRecord); break;
        case RW_CHAT: {
            ChatRecord head;
            std::memcpy(&head, bytes, sizeof head);
            size = sizeof head + head.textLength + 1;
            break;
        }
        case RW_ADD_CHANNEL_ROW: size = sizeof(ChannelEntry); break;
        case RW_JOINED: size = wParam; break;
        default: break;
    }
    if (bytes) r.bytes.assign(bytes, bytes + size);
    received.push_back(std::move(r));
}

std::vector<const RoomWindowStandIn::Received*> RoomWindowStandIn::With(unsigned number) const {
    std::vector<const Received*> found;
    for (const auto& r : received)
        if (r.number == number) found.push_back(&r);
    return found;
}

}  // namespace zv
