#pragma once
// The handler a CACCClientSocket reports to. Slots 0-4 are connection events;
// every socket failure ends in exactly one of slots 1-4 and a closed socket.
#include <cstdint>

namespace zv {

class CACCClientSocket;

class CACDefProcess {
public:
    virtual ~CACDefProcess() = default;

    virtual void OnConnected() = 0;
    // The connect finished with an error outside the socket-error list.
    virtual void OnConnectFailed() = 0;
    // The peer closed; runs while the socket is still open.
    virtual void OnClosed() = 0;
    // Any event carried a listed error (refused, timed out...); the socket is closed already.
    virtual void OnSocketError() = 0;
    // A read failed, the peer's read gave 0 bytes, or OnPacket returned -1;
    // runs while the socket is still open.
    virtual void OnReceiveError() = 0;
    // One complete packet; `packet` is valid only during the call. Returns 0
    // to go on or -1 to drop the connection.
    virtual int OnPacket(const std::uint8_t* packet, int length, CACCClientSocket& socket) = 0;
    // Never called by the socket.
    virtual int OnReserved(std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) { return 0; }
};

}  // namespace zv
