/*
 * Relays room connection events to the main frame. Connection callbacks become synchronous notices
 * with no payload, sent only while the main frame window exists. OnPacket checks the packet,
 * decodes it into a RoomEvent, and passes the event's heap copy to the main frame, either sent or
 * posted with FreeRoomEventCopy attached.
 */
#include "room/room_svr_client_handler.h"

#include "net/packet_header.h"
#include "room/room_events.h"
#include "room/room_messages.h"

namespace zv {

void CRoomSvrClientHandler::OnConnected() { Notify(UM_ROOM_CONNECTED); }
void CRoomSvrClientHandler::OnConnectFailed() { Notify(UM_ROOM_CONNECT_FAILED); }
void CRoomSvrClientHandler::OnClosed() { Notify(UM_ROOM_CLOSED); }
void CRoomSvrClientHandler::OnSocketError() { Notify(UM_ROOM_SOCKET_ERROR); }
void CRoomSvrClientHandler::OnReceiveError() { Notify(UM_ROOM_RECV_ERROR); }

void CRoomSvrClientHandler::Notify(unsigned msg) {
    if (loop_.IsWindow(mainFrame_)) loop_.Send(mainFrame_, msg, 0, 0);
}

int CRoomSvrClientHandler::OnPacket(const std::uint8_t* packet, int length, CACCClientSocket&) {
    // Returns -1 when no room is open or the header's length disagrees with the received length;
    // every other path returns 0.
    if (!roomOpen_ || !roomOpen_()) return -1;
    if (length < kPacketHeaderSize || ReadPacketHeader(packet).length != length) return -1;
    if (!loop_.IsWindow(mainFrame_)) return 0;
    std::optional<RoomEvent> event = DecodeRoomEvent(packet, length);
    if (!event) return 0;  // unknown type or too short for its record: dropped
    // After Release the copy belongs to whichever path below takes it. The sent path relies on the
    // main frame to free it.
    const LParam copy = event->Release();
    if (event->synchronous) {
        // The main frame frees the copy as for a posted one.
        loop_.Send(mainFrame_, event->msg, event->wParam, copy);
    } else {
        loop_.Post(mainFrame_, event->msg, event->wParam, copy, copy ? FreeRoomEventCopy : nullptr);
    }
    return 0;
}

}  // namespace zv
