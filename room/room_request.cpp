/*
 * Builds one request in a fixed 4096-byte array: the constructor clamps the length to kCapacity
 * and writes the header via BeginPacket. Writers clip to size_, dropping or shortening
 * out-of-range data, and return *this for chaining.
 */
#include "room/room_request.h"

#include <algorithm>

#include "net/scramble.h"

namespace zv {

RoomRequest::RoomRequest(std::uint8_t type, std::size_t length, std::uint32_t tickCount)
    : size_(std::min(length, kCapacity)) {
    BeginPacket(bytes_.data(), size_, type, tickCount);
}

RoomRequest& RoomRequest::Bytes(std::size_t offset, const void* data, std::size_t count) {
    if (offset < size_) std::memcpy(bytes_.data() + offset, data, std::min(count, size_ - offset));
    return *this;
}

RoomRequest& RoomRequest::Text(std::size_t offset, std::size_t width, std::string_view text) {
    if (width == 0) return *this;
    // Stops at the first NUL or at width - 1 bytes, keeping the field's last byte for a
    // terminator; e.g. width 32 keeps at most 31 characters.
    text = text.substr(0, std::min(text.find('\0'), width - 1));
    return Bytes(offset, text.data(), text.size());
}

RoomRequest& RoomRequest::Scramble(std::size_t offset, std::size_t width) {
    if (offset + width <= size_) ScrambleField(bytes_.data() + offset, width);
    return *this;
}

}  // namespace zv
