/*
 * Finds the room to enter from the auto-join file by parsing it line by line and returning the
 * first line that yields a room, an entry parameter and two servers.
 */
#include "lobby/auto_join_list.h"

#include <fstream>
#include <string>
#include <vector>

#include "config/config_lines.h"
#include "lobby/lobby_link.h"

namespace zv {
namespace {

constexpr std::size_t kMaxLine = 255;

std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> items;
    ForEachItem(text, sep, [&](std::string_view item) { items.push_back(item); });
    return items;
}

}  // namespace

std::optional<RoomEntryRequest> ParseAutoJoinLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    const auto fields = Split(line, ',');
    // Fields past the third are ignored.
    if (fields.size() < 3) return std::nullopt;
    const int room = ParseLeadingInt(fields[0]);
    const int param = ParseLeadingInt(fields[1]);
    const auto servers = Split(fields[2], ';');
    RoomEntryRequest request;
    // Room and parameter must be non-zero and there must be exactly two servers;
    // "1001,5,hostA:80;hostB:81" gives room 1001, parameter 5 and the two server parts in order.
    if (room == 0 || param == 0 || servers.size() != 2) return std::nullopt;
    if (!ParseServerPart(servers[0], request.servers[0]) || !ParseServerPart(servers[1], request.servers[1]))
        return std::nullopt;
    request.roomId = static_cast<std::uint32_t>(room);
    request.entryParam = static_cast<std::uint32_t>(param);
    return request;
}

std::optional<RoomEntryRequest> ReadAutoJoinList(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A longer line is read as its first 255 bytes, as a fixed line buffer would.
        if (auto request = ParseAutoJoinLine(std::string_view(line).substr(0, kMaxLine))) return request;
    }
    return std::nullopt;
}

}  // namespace zv
