#pragma once
// The room requests the microphones and the media driver send, with the room
// and the own id filled in. The room connection serves them in the program.
#include <cstdint>

#include "room/room_records.h"

namespace zv {
class CRoomSvrClientHandler;
struct RoomContext;
}  // namespace zv

namespace zv::media {

class IMediaRequests {
public:
    virtual void SetMic(std::uint32_t targetId, std::uint16_t param1, std::uint16_t param2, std::uint8_t micState,
                        std::uint8_t micSlot) = 0;
    // op 1 asks to watch `holderId`, 3 stops watching.
    virtual void ConnectPrivate(std::uint32_t holderId, std::uint8_t op) = 0;
    virtual void AcceptConnect(std::uint32_t requesterId) = 0;
    virtual void RefuseConnect(std::uint32_t requesterId) = 0;
    // audio: 2 microphone on, 1 off; video: 2 camera on, 1 off, 0 no camera.
    virtual void MediaState(std::uint8_t audio, std::uint8_t video) = 0;

protected:
    ~IMediaRequests() = default;
};

// The requests through the room connection, for the room being visited.
class RoomMediaRequests final : public IMediaRequests {
public:
    explicit RoomMediaRequests(RoomContext& room) : room_(room) {}
    void SetMic(std::uint32_t targetId, std::uint16_t param1, std::uint16_t param2, std::uint8_t micState,
                std::uint8_t micSlot) override;
    void ConnectPrivate(std::uint32_t holderId, std::uint8_t op) override;
    void AcceptConnect(std::uint32_t requesterId) override;
    void RefuseConnect(std::uint32_t requesterId) override;
    void MediaState(std::uint8_t audio, std::uint8_t video) override;

private:
    std::uint32_t RoomId() const;
    std::uint32_t OwnId() const;
    CRoomSvrClientHandler& Handler();

    RoomContext& room_;
};

}  // namespace zv::media
