#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>

// The reply header fields a transfer needs, collected line by line; a new
// status line (after a redirect) starts over.
struct HttpReply {
    int32_t contentLength = 0;
    std::optional<time_t> lastModified;

    void OnHeaderLine(std::string_view line);
};
