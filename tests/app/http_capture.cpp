/*
 * Runs a one-shot HTTP server on a thread that the constructor starts. The thread accepts one
 * connection within 5 s, reads until the blank line that ends the headers, then sends the status
 * line and the body. In endless mode it keeps resending the body until a send fails. Request()
 * joins that thread before returning request_, and the destructor calls it, so request_ is only
 * read once the thread is done.
 */
#include "http_capture.h"

#include <sys/socket.h>
#include <unistd.h>

namespace zv::testing {

HttpCapture::HttpCapture(std::string body, int status, bool endless)
    : body_(std::move(body)), status_(status), endless_(endless) {
    thread_ = std::thread([this] {
        const int fd = listener_.Accept(5000);
        if (fd == -1) return;
        char buffer[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request_.append(buffer, std::size_t(n));
        }
        // With no Content-Length, the client can only find the end of the answer when the
        // connection closes.
        const std::string length = endless_ ? "" : "Content-Length: " + std::to_string(body_.size()) + "\r\n";
        const std::string answer =
            "HTTP/1.1 " + std::to_string(status_) + " X\r\n" + length + "Connection: close\r\n\r\n" + body_;
        bool sending = ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL) > 0;
        while (endless_ && sending) sending = ::send(fd, body_.data(), body_.size(), MSG_NOSIGNAL) > 0;
        ::close(fd);
    });
}

HttpCapture::~HttpCapture() { Request(); }

std::string HttpCapture::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port()) + path;
}

const std::string& HttpCapture::Request() {
    if (thread_.joinable()) thread_.join();
    return request_;
}

}  // namespace zv::testing
