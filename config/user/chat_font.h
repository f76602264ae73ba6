#pragma once
// font.conf: the chat font as the 92-byte character-format record.
#include <array>
#include <cstdint>
#include <string>

namespace zv {

struct ChatFont {
    static constexpr std::size_t kSize = 92;
    static constexpr std::uint32_t kMaskBold = 0x1, kMaskItalic = 0x2, kMaskUnderline = 0x4, kMaskStrikeOut = 0x8,
                                   kMaskCharset = 0x08000000, kMaskFace = 0x20000000, kMaskColour = 0x40000000,
                                   kMaskSize = 0x80000000;
    static constexpr std::uint32_t kEffectBold = 0x1, kEffectItalic = 0x2, kEffectUnderline = 0x4, kEffectStrikeOut = 0x8;

    std::uint32_t mask = 0;
    std::uint32_t effects = 0;
    std::int32_t heightTwips = 0;
    std::int32_t offset = 0;
    std::uint32_t colour = 0;  // 0x00BBGGRR
    std::uint8_t charset = 0;
    std::uint8_t pitchAndFamily = 0;
    std::array<char16_t, 32> face{};  // zero-terminated

    std::u16string Face() const;
    void SetFace(std::u16string_view name);  // cut to 31 characters

    // The record as stored, size field 92 first.
    std::array<std::uint8_t, kSize> Encode() const;
    // From exactly the stored layout; the face is kept zero-terminated.
    static ChatFont Decode(const std::uint8_t (&bytes)[kSize]);
    bool operator==(const ChatFont&) const = default;
};

// "宋体", 12 pixels high at `dpi` dots per inch (180 twips at 96), black, no effects.
ChatFont StandardChatFont(int dpi = 96);

}  // namespace zv
