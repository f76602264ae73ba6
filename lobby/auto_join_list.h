#pragma once
// autojoin.conf, fetched from the site after a guest login: lines of
// "room,entryParam,host:port;host:port"; the first line that parses names the
// room the lobby enters by itself.
#include <filesystem>
#include <optional>
#include <string_view>

#include "lobby/room_entry_request.h"

namespace zv {

std::optional<RoomEntryRequest> ParseAutoJoinLine(std::string_view line);

// Reads the file line by line (lines of up to 255 bytes); nothing when the
// file is missing or no line parses.
std::optional<RoomEntryRequest> ReadAutoJoinList(const std::filesystem::path& path);

}  // namespace zv
