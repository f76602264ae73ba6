#pragma once
// A remembered login, 56 bytes as stored (enciphered) in music.pak.
#include <array>
#include <cstdint>
#include <string_view>

namespace zv {

struct SavedLogin {
    static constexpr std::size_t kSize = 56;
    static constexpr std::size_t kPasswordSize = 32;

    std::uint32_t accountNumber = 0;
    std::array<char, kPasswordSize> password{};  // code-page text, NUL-padded
    std::uint32_t level = 0;
    std::uint32_t rememberMode = 0;  // 0 nothing, 1 remember password, 2 also log in automatically
    std::uint32_t autoLine = 0;
    std::uint32_t profileCode = 0xFFFFFFFFu;  // -1 until a login
    std::uint32_t loggedIn = 0xFFFFFFFFu;     // -1 until a login, then 1

    std::string_view PasswordText() const;
    void SetPassword(std::string_view text);  // cut to 31 bytes

    std::array<std::uint8_t, kSize> Serialize() const;
    // Missing trailing bytes read as zero.
    static SavedLogin Parse(const std::uint8_t* bytes, std::size_t size);
};

}  // namespace zv
