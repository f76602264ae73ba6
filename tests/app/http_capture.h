#pragma once
// A one-request HTTP server on 127.0.0.1 for tests: keeps the request bytes
// and answers with a fixed body, or with that body repeated until the client
// hangs up (an answer that never ends).
#include <string>
#include <thread>

#include "app_fixture.h"

namespace zv::testing {

class HttpCapture {
public:
    explicit HttpCapture(std::string body = "OK", int status = 200, bool endless = false);
    ~HttpCapture();
    std::uint16_t port() const { return listener_.port(); }
    std::string Url(const std::string& path) const;
    // Waits for the server thread; the request as received ("" when none came).
    const std::string& Request();

private:
    Listener listener_;
    std::string body_;
    int status_;
    bool endless_;
    std::string request_;
    std::thread thread_;
};

}  // namespace zv::testing
