#pragma once
// Window messages of the login connection and the login window.

namespace zv {

enum LoginMessage : unsigned {
    UM_LOGIN_SOCKET = 6124,
    UM_LOGIN_CONNECTED = 7123,
    UM_LOGIN_CONNECT_FAILED = 7124,
    UM_LOGIN_CLOSED = 7125,
    UM_LOGIN_RECV_ERROR = 7126,
    UM_LOGIN_OK = 7127,  // lParam: heap LoginResult, freed by the receiver
    UM_LOGIN_SOCKET_ERROR = 7128,
    UM_LOGIN_FAILED = 7129,  // lParam: heap LoginError, freed by the receiver
    UM_LOGIN_TIMEOUT = 7130,
};

}  // namespace zv
