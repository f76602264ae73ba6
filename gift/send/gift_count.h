#pragma once
// Counts and messages typed into the gift windows.
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// The leading number of a typed text (0 when there is none), as the C library reads it.
std::int64_t TypedNumber(std::u16string_view text);
// An edit box's text for sending: every "'" becomes "`", then the code page.
std::string DialogText(std::u16string_view text);

}  // namespace zv
