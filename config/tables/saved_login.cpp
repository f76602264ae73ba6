/*
 * Converts a SavedLogin to and from its fixed 56-byte image. The account number sits at offset 0
 * and the 32 password bytes at 4. Five little-endian 32-bit fields follow at offsets 36 to 52.
 */
#include "config/tables/saved_login.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"

namespace zv {
namespace {

// Little-endian field writer and reader over the 56-byte image.
void PutU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* p) {
    // Each byte widens to int before shifting. The top byte is made unsigned first, so shifting it
    // by 24 cannot overflow a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::string_view SavedLogin::PasswordText() const { return FieldText(password.data(), password.size()); }

void SavedLogin::SetPassword(std::string_view text) { SetField(password.data(), password.size(), text); }

std::array<std::uint8_t, SavedLogin::kSize> SavedLogin::Serialize() const {
    std::array<std::uint8_t, kSize> out{};
    PutU32(&out[0], accountNumber);
    // The password array is copied whole, NUL padding included.
    std::memcpy(&out[4], password.data(), kPasswordSize);
    PutU32(&out[36], level);
    PutU32(&out[40], rememberMode);
    PutU32(&out[44], autoLine);
    PutU32(&out[48], profileCode);
    PutU32(&out[52], loggedIn);
    return out;
}

SavedLogin SavedLogin::Parse(const std::uint8_t* bytes, std::size_t size) {
    std::array<std::uint8_t, kSize> image{};
    // A short input fills only the front of the zeroed image, and bytes past 56 are ignored. For
    // example, 40 bytes give the account, password and level, while the remaining fields read 0
    // rather than the -1 defaults.
    std::memcpy(image.data(), bytes, std::min(size, kSize));
    SavedLogin s;
    s.accountNumber = GetU32(&image[0]);
    std::memcpy(s.password.data(), &image[4], kPasswordSize);
    s.level = GetU32(&image[36]);
    s.rememberMode = GetU32(&image[40]);
    s.autoLine = GetU32(&image[44]);
    s.profileCode = GetU32(&image[48]);
    s.loggedIn = GetU32(&image[52]);
    return s;
}

}  // namespace zv
