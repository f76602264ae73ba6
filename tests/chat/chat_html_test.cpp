/*
 * Tests the chat HTML helpers. EscapeChatText turns plain text into entities. SanitizeChatHtml
 * lets only bold, underline, italic and FONT tags with plain face, colour and style values
 * through, normalising their spelling, and shows everything else as escaped text. The font
 * wrappers build the HTML the senders send, which must come through the sanitizer intact.
 */
#include "chat/chat_html.h"

#include <gtest/gtest.h>

#include "chat/chat_font_wrap.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// Because & is escaped before the other characters, existing entities are escaped again: "&lt;"
// becomes "&amp;lt;", not left as "<".
TEST(EscapeChatText, AmpersandFirstThenQuoteAndBrackets) {
    EXPECT_EQ(EscapeChatText(u"a<b"), u"a&lt;b");
    EXPECT_EQ(EscapeChatText(u"&lt;\"x\">"), u"&amp;lt;&quot;x&quot;&gt;");
}

struct SanitizeCase {
    const char* what;
    const char16_t* in;
    const char16_t* out;
};

// Kept tags are rewritten. B becomes b, a FONT style loses its spaces and gains a trailing ";",
// and face and colour values are quoted. A url( anywhere in a style, or any event attribute,
// rejects the whole tag. Tags left open are closed at the end in reverse order, and a closer that
// matches no open tag is shown as text.
TEST(SanitizeChatHtml, KeepsOurFormattingAndShowsEverythingElseAsText) {
    const SanitizeCase cases[] = {
        {"plain text and emotion codes", u"你好 /wx", u"你好 /wx"},
        {"escaped text stays escaped", u"a&lt;b &amp; &quot;c&quot;", u"a&lt;b &amp; &quot;c&quot;"},
        {"bold underline italic", u"<B><u><i>x</i></u></B>", u"<b><u><i>x</i></u></b>"},
        {"chat font style", u"<FONT style=\"FONT-FAMILY:宋体;FONT-SIZE:14px; COLOR:#000000\">x</FONT>",
         u"<FONT style=\"FONT-FAMILY:宋体;FONT-SIZE:14px;COLOR:#000000;\">x</FONT>"},
        {"speaker font attributes", u"<FONT face=宋体 COLOR=#000000>&nbsp;&nbsp;x</FONT>",
         u"<FONT face=\"宋体\" color=\"#000000\">&nbsp;&nbsp;x</FONT>"},
        {"script", u"<script>alert(1)</script>", u"&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"img onerror", u"<img src=x onerror=alert(1)>", u"&lt;img src=x onerror=alert(1)&gt;"},
        {"iframe", u"<iframe src=\"http://127.0.0.1/\"></iframe>",
         u"&lt;iframe src=&quot;http://127.0.0.1/&quot;&gt;&lt;/iframe&gt;"},
        {"svg onload", u"<svg onload=alert(1)>", u"&lt;svg onload=alert(1)&gt;"},
        {"internal link", u"<a href=\"internal://x\">go</a>", u"&lt;a href=&quot;internal://x&quot;&gt;go&lt;/a&gt;"},
        {"logout link", u"<a href=\"logout://1\">x</a>", u"&lt;a href=&quot;logout://1&quot;&gt;x&lt;/a&gt;"},
        {"url in a font style", u"<FONT style=\"background:url(http://127.0.0.1:9/x)\">x</FONT>",
         u"&lt;FONT style=&quot;background:url(http://127.0.0.1:9/x)&quot;&gt;x&lt;/FONT&gt;"},
        {"url smuggled into a family", u"<FONT style=\"font-family:url(http://h/x)\">x</FONT>",
         u"&lt;FONT style=&quot;font-family:url(http://h/x)&quot;&gt;x&lt;/FONT&gt;"},
        {"event handler on font", u"<font color=red onmouseover=x>y</font>",
         u"&lt;font color=red onmouseover=x&gt;y&lt;/font&gt;"},
        {"unterminated tag", u"<b onclick=x", u"&lt;b onclick=x"},
        {"tag cut by another", u"<i<b>x", u"&lt;i<b>x</b>"},
        {"open tags closed at the end", u"<b><FONT color=red>x", u"<b><FONT color=\"red\">x</FONT></b>"},
        {"stray closer shown", u"x</b>", u"x&lt;/b&gt;"},
        {"closer out of order shown", u"<b><i>x</b>", u"<b><i>x&lt;/b&gt;</i></b>"},
        {"bare ampersand", u"R&D &#x41; &#65; &amp", u"R&amp;D &#x41; &#65; &amp;amp"},
        {"lone greater-than", u"a > b", u"a &gt; b"},
        {"quote in a font value", u"<FONT face='a\"b'>x</FONT>", u"&lt;FONT face='a&quot;b'&gt;x&lt;/FONT&gt;"},
        {"unclosed quote", u"<FONT face=\"x>y", u"&lt;FONT face=&quot;x&gt;y"},
        {"space before the name is text", u"< b>x", u"&lt; b&gt;x"},
    };
    for (const auto& c : cases) EXPECT_EQ(SanitizeChatHtml(c.in), c.out) << c.what;
}

// colour 0x0000FF comes out as #FF0000, so the low byte is the red one. The space before COLOR in
// the wrapped style is removed by the sanitizer.
TEST(SanitizeChatHtml, WhatOurSendersWrapSurvives) {
    ChatFont font = StandardChatFont();
    font.mask |= ChatFont::kMaskBold | ChatFont::kMaskItalic | ChatFont::kMaskUnderline;
    font.effects |= ChatFont::kEffectBold | ChatFont::kEffectItalic | ChatFont::kEffectUnderline;
    font.colour = 0x0000FF;
    const std::u16string sent = WrapChatFont(EscapeChatText(u"<hi> & \"bye\""), font);
    const std::u16string shown = SanitizeChatHtml(sent);
    EXPECT_EQ(shown, u"<b><u><i><FONT style=\"FONT-FAMILY:宋体;FONT-SIZE:14px;COLOR:#FF0000;\">"
                     u"&lt;hi&gt; &amp; &quot;bye&quot;</FONT></i></u></b>");
    EXPECT_EQ(SanitizeChatHtml(WrapSpeakerFont(u"x", font)), u"<FONT face=\"宋体\" color=\"#FF0000\">x</FONT>");
}

// heightTwips 180 is written as FONT-SIZE:14px. The ToCodePage comparison checks the exact bytes
// sent, including the space before COLOR.
TEST(ChatFontWrap, VipLineByteForByte) {
    ChatFont font = StandardChatFont();
    font.SetFace(u"宋体");
    font.heightTwips = 180;
    font.colour = 0;
    font.mask |= ChatFont::kMaskBold | ChatFont::kMaskUnderline | ChatFont::kMaskItalic;
    font.effects = ChatFont::kEffectBold | ChatFont::kEffectUnderline;  // italic masked in but off
    EXPECT_EQ(ToCodePage(WrapChatFont(u"x", font)),
              ToCodePage(u"<b><u><FONT style=\"FONT-FAMILY:宋体;FONT-SIZE:14px; COLOR:#000000\">x</FONT></u></b>"));
    // With the mask cleared, the bold and underline effects produce no tags.
    font.mask = 0;  // effects without their mask bits count as off
    EXPECT_EQ(WrapChatFont(u"x", font), u"<FONT style=\"FONT-FAMILY:宋体;FONT-SIZE:14px; COLOR:#000000\">x</FONT>");
}

}  // namespace
}  // namespace zv
