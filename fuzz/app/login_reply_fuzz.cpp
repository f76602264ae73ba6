// Login-server bytes through the socket's reassembly and the login handler,
// with a window that consumes every copy it is posted.
#include <cstddef>
#include <cstdint>

#include "app/login_messages.h"
#include "app/login_svr_client_handler.h"
#include "net/caccclient_socket.h"
#include "platform/code_page.h"
#include "app/login_protocol.h"
#include "platform/test_loop.h"

namespace {

struct Sink : zv::IWindowProc {
    zv::LResult OnMessage(unsigned msg, zv::WParam, zv::LParam lParam) override {
        if (msg == zv::UM_LOGIN_OK) {
            auto* r = reinterpret_cast<zv::LoginResult*>(lParam);
            volatile auto n = zv::FieldText(r->nickname, 31).size();
            (void)n;
            zv::FreeLoginResult(lParam);
        } else if (msg == zv::UM_LOGIN_FAILED) {
            auto* e = reinterpret_cast<zv::LoginError*>(lParam);
            volatile auto n = zv::ToWide(zv::FieldText(e->message, sizeof e->message)).size();
            (void)n;
            zv::FreeLoginError(lParam);
        }
        return 0;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::TestLoop loop;
    zv::CACCClientSocket socket{loop};
    zv::CLoginSvrClientHandler handler{loop, socket};
    Sink sink;
    handler.SetLoginWindow(loop.CreateWindow(sink));
    // Whole stream as one packet, then split as the reassembly would cut it.
    handler.OnPacket(data, static_cast<int>(size), socket);
    for (std::size_t at = 0; at + 4 <= size;) {
        std::int32_t length;
        __builtin_memcpy(&length, data + at, 4);
        if (length < 1 || length > 4096 || std::size_t(length) > size - at) break;
        if (handler.OnPacket(data + at, length, socket) != 0) break;
        at += std::size_t(length);
    }
    loop.RunPending();
    return 0;
}
