#pragma once
// The room's media servers: the join reply's text (and events 45/46) split
// into host:port items, and the one the user's network line uses.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv::media {

struct MediaServer {
    std::string host;
    std::uint16_t port = 0;
};

// Items 1..4 of "host:port;host:port;…" land in slots 0, 2, 1, 3; a malformed
// item leaves its slot empty. Slot 0 serves network line 0, slot 1 line 1.
using MediaServerSlots = std::array<MediaServer, 4>;
MediaServerSlots ParseMediaServers(std::string_view text);

// netmode 1 → line 0; 2 → line 1; otherwise line 1 when the login chose the
// line automatically, else line 0.
int NetworkLine(int netmode, bool automaticLine);

}  // namespace zv::media
