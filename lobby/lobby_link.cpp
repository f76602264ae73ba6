/*
 * Turns the text of a room link into a room entry request. The text is split at semicolons, and
 * the room number and two servers are required. The parts after them are read by position: a third
 * server is recognised by its length, and the layout and platform take the places after whatever
 * came before. Any part that fails to parse drops the whole link.
 */
#include "lobby/lobby_link.h"

#include <algorithm>
#include <vector>

#include "config/config_lines.h"

namespace zv {
namespace {

// A part 3 longer than this is read as a third server rather than a layout number.
constexpr std::size_t kMaxLayoutText = 10;

// Layout numbers outside 1..3 are pulled to the nearest end, so 0 gives 1 and 7 gives 3.
std::uint32_t Layout(int value) { return static_cast<std::uint32_t>(std::clamp(value, 1, 3)); }

}  // namespace

bool ParseServerPart(std::string_view text, ServerAddress& out) {
    const auto colon = text.find(':');
    // Text with no colon or with a second colon is rejected, so "h:1:2" fails.
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) return false;
    const std::string_view host = text.substr(0, colon);
    const int port = ParseLeadingInt(text.substr(colon + 1));
    if (host.empty() || port < 1 || port > 65535) return false;
    // Clearing first leaves the host zero-filled, so the copy below, which takes at most one byte
    // less than the buffer, always ends in a terminator.
    out = ServerAddress{};
    host.substr(0, sizeof out.host - 1).copy(out.host, sizeof out.host - 1);
    out.port = static_cast<std::uint16_t>(port);
    return true;
}

std::optional<RoomEntryRequest> ParseRoomLink(std::string_view text, std::uint32_t entryMode) {
    std::vector<std::string_view> parts;
    ForEachItem(text, ';', [&](std::string_view part) { parts.push_back(part); });
    if (parts.size() < 3) return std::nullopt;
    const int room = ParseLeadingInt(parts[0]);
    if (room <= 0) return std::nullopt;

    RoomEntryRequest request;
    request.roomId = static_cast<std::uint32_t>(room);
    request.entryMode = entryMode;
    if (!ParseServerPart(parts[1], request.servers[0]) || !ParseServerPart(parts[2], request.servers[1]))
        return std::nullopt;

    // Where the layout number stands depends on what part 3 holds.
    std::size_t layoutAt = 3;
    // Example: in "5;a:1;b:2;hostthree:80;;;2;0", part 3 is 12 bytes, so it is a server. The empty
    // part 4 leaves the fourth server unset, and the empty part 5 moves the layout to part 6,
    // giving layout 2 and platform 0 + 5 = 5.
    if (parts.size() > 3 && parts[3].size() > kMaxLayoutText) {
        if (!ParseServerPart(parts[3], request.servers[2])) return std::nullopt;
        if (parts.size() > 4 && !parts[4].empty() && !ParseServerPart(parts[4], request.servers[3]))
            return std::nullopt;
        layoutAt = parts.size() > 5 && parts[5].empty() ? 6 : 5;
    } else if (parts.size() > 3 && parts[3].empty()) {
        layoutAt = 4;
    }
    const auto present = [&](std::size_t at) { return at < parts.size() && !parts[at].empty(); };
    // A missing or empty layout part means layout 1; without a platform part, platformId stays 0.
    request.roomLayout = present(layoutAt) ? Layout(ParseLeadingInt(parts[layoutAt])) : 1;
    if (present(layoutAt + 1))
        request.platformId = static_cast<std::uint32_t>(ParseLeadingInt(parts[layoutAt + 1])) + 5;
    return request;
}

}  // namespace zv
