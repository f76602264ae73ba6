/*
 * Builds the HTML a sender wraps around already-escaped chat text. WrapChatFont nests optional b,
 * u and i tags outside a styled FONT element and closes them in reverse order. The speaker
 * wrappers emit a single FONT element: one with the font's face and colour, one with a fixed black
 * face. HtmlColour supplies the "#RRGGBB" value to both font-based wrappers.
 */
#include "chat/chat_font_wrap.h"

#include <cstdio>

#include "platform/code_page.h"

namespace zv {
namespace {

// A style counts as on only when its mask bit marks the field as in use and its effect bit is also
// set; either bit alone leaves it off.
bool Switched(const ChatFont& font, std::uint32_t mask, std::uint32_t effect) {
    return (font.mask & mask) != 0 && (font.effects & effect) != 0;
}

std::u16string Ascii(const char* s) { return Utf8ToWide(s); }

}  // namespace

std::u16string HtmlColour(std::uint32_t colour) {
    char buf[8];
    // The low byte is red, so 0x00336699 gives "#996633". The buffer holds the 7 characters plus
    // the terminator.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return Ascii(buf);
}

std::u16string WrapChatFont(std::u16string_view text, const ChatFont& font) {
    const bool bold = Switched(font, ChatFont::kMaskBold, ChatFont::kEffectBold);
    const bool underline = Switched(font, ChatFont::kMaskUnderline, ChatFont::kEffectUnderline);
    const bool italic = Switched(font, ChatFont::kMaskItalic, ChatFont::kEffectItalic);
    std::u16string out;
    if (bold) out += u"<b>";
    if (underline) out += u"<u>";
    if (italic) out += u"<i>";
    // Integer division drops the remainder: heightTwips 240 gives 240 / 20 + 5 = 17px, and 250
    // gives the same.
    out += u"<FONT style=\"FONT-FAMILY:" + font.Face() + u";FONT-SIZE:" +
           Ascii(std::to_string(font.heightTwips / 20 + 5).c_str()) + u"px; COLOR:" + HtmlColour(font.colour) +
           u"\">";
    out += text;
    out += u"</FONT>";
    // Closing in the reverse of the opening order keeps the tags nested, which SanitizeChatHtml
    // needs to accept each closing tag on the receiving side.
    if (italic) out += u"</i>";
    if (underline) out += u"</u>";
    if (bold) out += u"</b>";
    return out;
}

std::u16string WrapSpeakerFont(std::u16string_view text, const ChatFont& font) {
    return u"<FONT face=" + font.Face() + u" color=" + HtmlColour(font.colour) + u">" + std::u16string(text) +
           u"</FONT>";
}

std::u16string WrapGuestSpeakerFont(std::u16string_view text) {
    return u"<FONT face=宋体 COLOR=#000000>&nbsp;&nbsp;" + std::u16string(text) + u"</FONT>";
}

}  // namespace zv
