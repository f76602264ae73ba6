/*
 * Splits the media server text into up to four host:port slots and maps a network mode to the line
 * whose slot is used.
 */
#include "media/session/media_servers.h"

#include <charconv>

namespace zv::media {
namespace {

MediaServer ParseItem(std::string_view item) {
    // The last colon separates the port, so the host may itself contain colons; an empty host is
    // refused.
    const auto colon = item.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    const std::string_view digits = item.substr(colon + 1);
    unsigned port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars must consume every digit, so an empty port or "80x" leaves the slot empty.
    if (error != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 0xFFFF) return {};
    return {std::string(item.substr(0, colon)), static_cast<std::uint16_t>(port)};
}

}  // namespace

MediaServerSlots ParseMediaServers(std::string_view text) {
    // Example: "a:1;b:2;c:3;d:4" puts a in slot 0, b in slot 2, c in slot 1 and d in slot 3; a
    // fifth item is never read.
    static constexpr int kSlotOfItem[4] = {0, 2, 1, 3};
    MediaServerSlots servers;
    for (int item = 0; item < 4 && !text.empty(); ++item) {
        const auto semicolon = text.find(';');
        servers[kSlotOfItem[item]] = ParseItem(text.substr(0, semicolon));
        text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
    }
    return servers;
}

int NetworkLine(int netmode, bool automaticLine) {
    if (netmode == 1) return 0;
    if (netmode == 2) return 1;
    return automaticLine ? 1 : 0;
}

}  // namespace zv::media
