#pragma once
// The line a guest gets in a client that lists platforms: the platform the
// room belongs to, and that an account opens everything a guest is refused.
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

// Plain text; the caller escapes it for the view it goes to.
std::u16string GuestNoticeText(std::u16string_view platform, std::u16string_view roomName, std::uint32_t roomId);

}  // namespace zv
