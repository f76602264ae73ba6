/*
 * Stores the chat font as a 92-byte little-endian record and builds the default font. Encode
 * writes the size field, mask, effects, height, offset, colour, charset, pitch, and 32 UTF-16 face
 * units at fixed offsets. Decode reads the same offsets back and ignores the stored size field.
 */
#include "config/user/chat_font.h"

#include <cstring>

namespace zv {
namespace {

void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t Get32(const std::uint8_t* at) {
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

}  // namespace

std::u16string ChatFont::Face() const {
    std::u16string out;
    for (char16_t c : face) {
        // The name ends at the first zero unit.
        if (c == 0) break;
        out.push_back(c);
    }
    return out;
}

void ChatFont::SetFace(std::u16string_view name) {
    face.fill(0);
    // The i + 1 bound keeps the last slot zero, so a 40-character name keeps 31 characters plus
    // the terminator.
    for (std::size_t i = 0; i < name.size() && i + 1 < face.size(); ++i) face[i] = name[i];
}

std::array<std::uint8_t, ChatFont::kSize> ChatFont::Encode() const {
    std::array<std::uint8_t, kSize> out{};
    Put32(&out[0], kSize);
    Put32(&out[4], mask);
    Put32(&out[8], effects);
    Put32(&out[12], static_cast<std::uint32_t>(heightTwips));
    Put32(&out[16], static_cast<std::uint32_t>(offset));
    Put32(&out[20], colour);
    out[24] = charset;
    out[25] = pitchAndFamily;
    // Face units fill bytes 26 to 89, zero padding included; bytes 90 and 91 stay zero.
    for (std::size_t i = 0; i < face.size(); ++i) {
        out[26 + 2 * i] = static_cast<std::uint8_t>(face[i]);
        out[27 + 2 * i] = static_cast<std::uint8_t>(face[i] >> 8);
    }
    return out;
}

ChatFont ChatFont::Decode(const std::uint8_t (&bytes)[kSize]) {
    ChatFont f;
    f.mask = Get32(&bytes[4]);
    f.effects = Get32(&bytes[8]);
    f.heightTwips = static_cast<std::int32_t>(Get32(&bytes[12]));
    f.offset = static_cast<std::int32_t>(Get32(&bytes[16]));
    f.colour = Get32(&bytes[20]);
    f.charset = bytes[24];
    f.pitchAndFamily = bytes[25];
    for (std::size_t i = 0; i < f.face.size(); ++i) {
        f.face[i] = static_cast<char16_t>(bytes[26 + 2 * i] | bytes[27 + 2 * i] << 8);
    }
    f.face.back() = 0;  // a file without the terminator must not run off the name
    return f;
}

ChatFont StandardChatFont(int dpi) {
    ChatFont f;
    // The mask marks bold, italic, underline, strike-out, charset, face, colour and size as valid.
    // With effects left at 0, all four effects are explicitly off.
    f.mask = 0xE800000F;
    // At 96 dpi this gives 12 * 1440 / 96 = 180 twips. A zero or negative dpi falls back to 96.
    f.heightTwips = 12 * 1440 / (dpi > 0 ? dpi : 96);
    f.SetFace(u"宋体");
    return f;
}

}  // namespace zv
