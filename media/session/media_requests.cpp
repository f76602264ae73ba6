/*
 * Turns each media request into one room-server message through the room connection's handler.
 * Every call reads the room id and the own user's id from the room context at send time, so a
 * request carries the room visited then; nothing is kept between calls.
 */
#include "media/session/media_requests.h"

#include "room/session/room_context.h"

namespace zv::media {

std::uint32_t RoomMediaRequests::RoomId() const { return room_.info.roomId; }
std::uint32_t RoomMediaRequests::OwnId() const { return room_.users.Own().userId; }
CRoomSvrClientHandler& RoomMediaRequests::Handler() { return room_.env.handler; }

void RoomMediaRequests::SetMic(std::uint32_t targetId, std::uint16_t param1, std::uint16_t param2,
                               std::uint8_t micState, std::uint8_t micSlot) {
    // Value-initialised, so any field not set below goes out as zero.
    MicChange change{};
    change.roomId = RoomId();
    change.operatorId = OwnId();
    change.targetId = targetId;
    change.param1 = param1;
    change.param2 = param2;
    change.micState = micState;
    change.micSlot = micSlot;
    Handler().SendSetMic(change);
}

void RoomMediaRequests::ConnectPrivate(std::uint32_t holderId, std::uint8_t op) {
    Handler().SendConnectPrivate(RoomId(), OwnId(), holderId, op);
}

// The requester's id goes before the own id here, the reverse of ConnectPrivate's order.
void RoomMediaRequests::AcceptConnect(std::uint32_t requesterId) {
    Handler().SendAcceptConnect(RoomId(), requesterId, OwnId());
}

void RoomMediaRequests::RefuseConnect(std::uint32_t requesterId) {
    Handler().SendRefuseConnect(RoomId(), requesterId, OwnId());
}

void RoomMediaRequests::MediaState(std::uint8_t audio, std::uint8_t video) {
    Handler().SendMediaState(RoomId(), OwnId(), audio, video);
}

}  // namespace zv::media
