#pragma once
// One room request being built: a zero-filled buffer with the header in
// front, fields written at their packet offsets. Every builder goes through it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "net/packet_header.h"

namespace zv {

// Request types of the room server.
enum RoomRequestType : std::uint8_t {
    kJoinRoom = 4, kRemoveUser = 12, kChatMessage = 17, kSendGift = 20, kUpdateUserInfo = 29,
    kUploadRoomInfo = 32, kUploadManagerList = 37, kRequestManagerList = 42, kUploadNotice = 47,
    kUploadRoomState = 54, kConnectPrivate = 56, kAcceptConnect = 57, kRefuseConnect = 58, kSetMic = 59,
    kMediaState = 63, kChangeNickname = 67, kChangeVestColor = 71, kListOperation = 75, kQueryIp = 79,
    kStampSeal = 89, kSetMute = 91, kAddFavourite = 93, kRemoveFavourite = 94, kExchangePoints = 109,
    kChangePassword = 111, kOpenTreasureBox = 119, kColourBar = 121, kBankOperation = 124,
    kQuerySignature = 127, kQueryLocation = 129, kSwitchChannel = 131, kKeepAlive = 194, kGroupGift = 227,
    kInviteToChannel = 230, kInviteAnswer = 231,
};

class RoomRequest {
public:
    static constexpr std::size_t kCapacity = 4096;

    // `length`: the whole packet, header included (at most kCapacity).
    RoomRequest(std::uint8_t type, std::size_t length, std::uint32_t tickCount);

    template <class T>
    RoomRequest& Put(std::size_t offset, T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        return Bytes(offset, &value, sizeof value);
    }
    RoomRequest& Bytes(std::size_t offset, const void* data, std::size_t count);
    // A NUL-terminated text in a field of `width` bytes (cut to width - 1).
    RoomRequest& Text(std::size_t offset, std::size_t width, std::string_view text);
    // Passes `width` bytes at `offset` through the password scramble.
    RoomRequest& Scramble(std::size_t offset, std::size_t width);

    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t size() const { return size_; }

private:
    std::array<std::uint8_t, kCapacity> bytes_;
    std::size_t size_;
};

}  // namespace zv
