#pragma once
// Texts that users choose (nicknames, room names) placed into the chat
// views' HTML: markup characters become entities.
#include <string>
#include <string_view>

namespace zv {

std::u16string EscapeHtml(std::u16string_view text);

}  // namespace zv
