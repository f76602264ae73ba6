/*
 * Turns login-connection events and replies into messages for the login window. Connection events
 * go through Notify, which sends synchronously unless a reply is already queued; in that case it
 * posts, so the end arrives after the reply. Result and error packets are checked against their
 * header, copied by PostCopy into zero-filled heap records and posted with a matching free
 * function. replyQueued_ lets only the first reply of a connection through and is cleared on each
 * new connection. The Send methods build their packet with the loop's tick count and hand it to
 * the socket.
 */
#include "app/login_svr_client_handler.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "app/login_messages.h"
#include "app/login_protocol.h"
#include "net/caccclient_socket.h"
#include "net/client_check.h"

namespace zv {

// Each deletes through the same type that PostCopy allocated, so the free function must match the
// message's record.
void FreeLoginResult(LParam copy) { delete reinterpret_cast<LoginResult*>(copy); }
void FreeLoginError(LParam copy) { delete reinterpret_cast<LoginError*>(copy); }

void CLoginSvrClientHandler::OnConnected() {
    // A new connection may carry its own reply again.
    replyQueued_ = false;
    Notify(UM_LOGIN_CONNECTED);
}
void CLoginSvrClientHandler::OnConnectFailed() { Notify(UM_LOGIN_CONNECT_FAILED); }
void CLoginSvrClientHandler::OnClosed() { Notify(UM_LOGIN_CLOSED); }
void CLoginSvrClientHandler::OnSocketError() { Notify(UM_LOGIN_SOCKET_ERROR); }
void CLoginSvrClientHandler::OnReceiveError() { Notify(UM_LOGIN_RECV_ERROR); }

void CLoginSvrClientHandler::Notify(unsigned msg) {
    // With no login window, nothing is sent and replyQueued_ is left as it was.
    if (!loop_.IsWindow(loginWindow_)) return;
    if (!replyQueued_) {
        loop_.Send(loginWindow_, msg, 0, 0);
        return;
    }
    // Sent now, the end would reach the window first and the reply that came
    // before it would find the attempt over.
    loop_.Post(loginWindow_, msg, 0, 0);
    // After the end is queued, later events go out synchronously again.
    replyQueued_ = false;
}

template <class Record>
void CLoginSvrClientHandler::PostCopy(unsigned msg, const std::uint8_t* payload, int size) {
    // A second reply on the same connection, or a reply with no window to receive it, is dropped
    // before anything is allocated.
    if (replyQueued_ || !loop_.IsWindow(loginWindow_)) return;
    replyQueued_ = true;
    // A short payload is completed with zero bytes.
    auto* copy = new Record{};
    // A longer payload is cut at the record's size. A 10-byte LoginError payload fills code and 8
    // message bytes, and the rest stays zero.
    std::memcpy(copy, payload, std::min<std::size_t>(std::size_t(size), sizeof(Record)));
    const DropFn drop = std::is_same_v<Record, LoginResult> ? FreeLoginResult : FreeLoginError;
    loop_.Post(loginWindow_, msg, 0, reinterpret_cast<LParam>(copy), drop);
}

int CLoginSvrClientHandler::OnPacket(const std::uint8_t* packet, int length, CACCClientSocket&) {
    if (length < kPacketHeaderSize) return -1;
    const PacketHeader header = ReadPacketHeader(packet);
    // The header's length counts the whole packet, header included, and must match exactly.
    if (header.length != length) return -1;
    const std::uint8_t* payload = packet + kPacketHeaderSize;
    const int size = length - kPacketHeaderSize;
    switch (header.type) {
        case kLoginResultType: PostCopy<LoginResult>(UM_LOGIN_OK, payload, size); break;
        case kLoginErrorType: PostCopy<LoginError>(UM_LOGIN_FAILED, payload, size); break;
        default: break;  // other types are ignored; the connection stays
    }
    return 0;
}

void CLoginSvrClientHandler::SendClientCheck() {
    const LoginClientCheck check = BuildLoginClientCheck(loop_.TickCount(), NewCheckWord());
    socket_.Send(&check, sizeof check);
}

void CLoginSvrClientHandler::SendAccountLogin(std::uint32_t account, std::string_view password,
                                              std::string_view macText, std::string_view diskSerial) {
    const LoginRequest request = BuildAccountLoginRequest(loop_.TickCount(), account, password, macText, diskSerial);
    socket_.Send(&request, sizeof request);
}

void CLoginSvrClientHandler::SendGuestLogin(std::string_view macText, std::string_view diskSerial) {
    const LoginRequest request = BuildGuestLoginRequest(loop_.TickCount(), macText, diskSerial);
    socket_.Send(&request, sizeof request);
}

}  // namespace zv
