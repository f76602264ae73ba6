#pragma once
// The markup a sender wraps around an escaped text to carry its font.
#include <string>
#include <string_view>

#include "config/user/chat_font.h"

namespace zv {

// "#RRGGBB" of a 0x00BBGGRR colour.
std::u16string HtmlColour(std::uint32_t colour);

// Chat lines and room broadcasts of VIPs: <b><u><i> as switched on, then a
// FONT element styled with family, size (twips / 20 + 5 px) and colour.
std::u16string WrapChatFont(std::u16string_view text, const ChatFont& font);

// Small-speaker lines: face and colour only for VIPs, a fixed black 宋体 with
// two spaces in front for guests and registered users.
std::u16string WrapSpeakerFont(std::u16string_view text, const ChatFont& font);
std::u16string WrapGuestSpeakerFont(std::u16string_view text);

}  // namespace zv
