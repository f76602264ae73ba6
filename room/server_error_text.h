#pragma once
// The texts of the server-error event's codes, shown in an error box.
#include <cstdint>
#include <string_view>

namespace zv {

// Only the low 16 bits of `code` count; an unlisted code gives an empty text.
// The "%d" of code 409 is part of the text as stored.
std::u16string_view ServerErrorText(std::uint32_t code);

}  // namespace zv
