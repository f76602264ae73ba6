#include "room/room_window_standin.h"

#include "room/channel_list.h"
#include "room/room_events.h"
#include "room/room_messages.h"

namespace zv {

void RoomWindowStandIn::OnRoomMessage(unsigned number, WParam wParam, LParam copy) {
    Received r{number, wParam, {}};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy);
    // A channel row points into the main frame's slots; everything else is a handler copy.
    const std::size_t size = number == RW_ADD_CHANNEL_ROW ? sizeof(ChannelEntry) : RoomEventCopySize(copy);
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
