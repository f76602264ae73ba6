#pragma once
// The room links of the lobby's pages: "tryroom://" (enter) and "tryhide://"
// (enter invisibly), followed by "room;server;server[;...]" where a server is
// "host:port". The parsing rules are the site's contract with the client.
#include <optional>
#include <string_view>

#include "lobby/room_entry_request.h"

namespace zv {

inline constexpr std::string_view kTryRoomScheme = "tryroom://";
inline constexpr std::string_view kTryHideScheme = "tryhide://";

// "host:port" into `out` (host cut to 31 bytes); false unless the text splits
// at ":" into exactly two pieces with a non-empty host and a port 1..65535.
bool ParseServerPart(std::string_view text, ServerAddress& out);

// The text after the scheme: parts split at ";" (empty parts count):
// room number, server 1, server 2, then either a third server (part longer
// than 10 bytes) followed by a fourth, or the layout (1 to 10 bytes), or an
// empty part that moves the layout one place on; the part after the layout
// gives the platform (number + 5). Nothing for a link that does not parse.
std::optional<RoomEntryRequest> ParseRoomLink(std::string_view text, std::uint32_t entryMode);

}  // namespace zv
