#pragma once
// HTML safety of chat texts. Everything another user writes reaches the views
// as HTML, so it passes SanitizeChatHtml first: the formatting our own senders
// produce survives, every other piece of markup is shown as text.
#include <string>
#include <string_view>

namespace zv {

// The sending escape, in this order: & " < >.
std::u16string EscapeChatText(std::u16string_view text);

// Keeps <b> <u> <i> (no attributes) and <FONT> with only a style of
// font-family, font-size and colour, or face and color attributes, rebuilt
// from their checked values; closes what stays open at the end. Character
// references stay; a bare "&" and every other "<", ">" become references,
// so a rejected tag reads as typed.
std::u16string SanitizeChatHtml(std::u16string_view html);

}  // namespace zv
