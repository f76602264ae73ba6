#pragma once
// Checks of the profile page: the nickname and the signature, with byte counts
// in the OEM multi-byte code page (two bytes per Chinese character).
#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The message to show (caption "错误"), or nothing when the nickname passes.
std::optional<std::u16string> CheckNickname(std::u16string_view nickname);
std::optional<std::u16string> CheckSignature(std::u16string_view signature);

}  // namespace zv
