#pragma once
// The login connection's handler: connection events become synchronous
// messages to the login window, replies become posted heap copies. A
// connection carries one reply: later ones are dropped, and once one is
// queued the connection's end is queued behind it.
#include <cstdint>
#include <string_view>

#include "net/cacdef_process.h"
#include "platform/window_runtime.h"

namespace zv {

class CACCClientSocket;

class CLoginSvrClientHandler final : public CACDefProcess {
public:
    CLoginSvrClientHandler(MessageLoop& loop, CACCClientSocket& socket) : loop_(loop), socket_(socket) {}

    void SetLoginWindow(WindowId window) { loginWindow_ = window; }

    void OnConnected() override;
    void OnConnectFailed() override;
    void OnClosed() override;
    void OnSocketError() override;
    void OnReceiveError() override;
    int OnPacket(const std::uint8_t* packet, int length, CACCClientSocket& socket) override;

    // Request builders: one zero-filled packet, one Send, result ignored.
    void SendClientCheck();
    void SendAccountLogin(std::uint32_t account, std::string_view password, std::string_view macText,
                          std::string_view diskSerial);
    void SendGuestLogin(std::string_view macText, std::string_view diskSerial);

private:
    void Notify(unsigned msg);
    template <class Record>
    void PostCopy(unsigned msg, const std::uint8_t* payload, int size);

    MessageLoop& loop_;
    CACCClientSocket& socket_;
    WindowId loginWindow_ = 0;
    // This connection's one reply is queued for the login window.
    bool replyQueued_ = false;
};

// Frees the heap copy a UM_LOGIN_OK / UM_LOGIN_FAILED message carries.
void FreeLoginResult(LParam copy);
void FreeLoginError(LParam copy);

}  // namespace zv
