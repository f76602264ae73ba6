#include "http_capture.h"

#include <sys/socket.h>
#include <unistd.h>

namespace zv::testing {

HttpCapture::HttpCapture(std::string body, int status) : body_(std::move(body)), status_(status) {
    thread_ = std::thread([this] {
        const int fd = listener_.Accept(5000);
        if (fd == -1) return;
        char buffer[4096];
        while (request_.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request_.append(buffer, std::size_t(n));
        }
        const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " X\r\nContent-Length: " +
                                   std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        ::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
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
