#pragma once
// Decoding of room-server events: for each event type, the bytes the handler
// copies to the heap, the wParam that goes with them and the UM_ message.
// Everything here reads only inside the packet it is given.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/window_runtime.h"

namespace zv {

// wParam of UM_ROOM_USER_LIST: the header's two bytes as two u32.
struct UserListCount {
    std::uint32_t subType;
    std::uint32_t itemCount;  // clamped to the records the packet holds
};

// One decoded event, ready to be posted (or sent, when `synchronous`).
struct RoomEvent {
    unsigned msg = 0;
    bool synchronous = false;
    WParam wParam = 0;
    LParam copy = 0;  // heap bytes, or 0 for events without a copy
    std::size_t copySize = 0;

    RoomEvent() = default;
    RoomEvent(RoomEvent&& o) noexcept { *this = std::move(o); }
    RoomEvent& operator=(RoomEvent&& o) noexcept;
    ~RoomEvent() { Reset(); }
    // Hands the copy over to whoever frees it now.
    LParam Release();
    void Reset();
};

// The event a complete packet carries, or nothing when its type is unknown or
// it is too short for what its type copies. The header's length must already
// equal `length` (12 or more).
std::optional<RoomEvent> DecodeRoomEvent(const std::uint8_t* packet, int length);

// Frees the copy that came with a room message (and a wParam record that
// shares its block); 0 is ignored.
void FreeRoomEventCopy(LParam copy);
// The byte count of a copy: readers stay inside it.
std::size_t RoomEventCopySize(LParam copy);

// Room-window number of a UM_ message the main frame relays as it is (0: none).
unsigned RoomWindowMessageFor(unsigned msg);

}  // namespace zv
