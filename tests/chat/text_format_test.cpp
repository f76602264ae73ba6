/*
 * Tests FormatText, a wsprintf-like formatter over UTF-16 templates with typed arguments. Each
 * directive takes the next TextArg in turn, a kind mismatch or a missing argument prints nothing,
 * and a '%' that starts no directive is copied unchanged.
 */
#include "chat/text_format.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace zv {
namespace {

struct FormatCase {
    const char16_t* format;
    std::vector<TextArg> args;
    // A null expected value means the case is checked by its length only.
    const char16_t* expected;
};

std::string Show(std::u16string_view s) { return WideToUtf8(s); }

TEST(FormatText, WsprintfDirectives) {
    const std::u16string folder = u"/opt/zorvik";
    const FormatCase cases[] = {
        {u"<IMG src=\"%s/Head/%s\">%s(%d)", {folder, u"v1.png", u"小明", 10086}, u"<IMG src=\"/opt/zorvik/Head/v1.png\">小明(10086)"},
        {u"%u|%d|%i", {4000000000u, -5, 7}, u"4000000000|-5|7"},
        {u"%u|%x|%X|%#x", {-1, 255, -1, 255}, u"4294967295|ff|FFFFFFFF|0xff"},
        {u"[%5d][%-5d][%05d][%.3d][%-05d]", {42, 42, -42, 7, 3}, u"[   42][42   ][-0042][007][3    ]"},
        {u"[%6s][%-6s][%.2s][%ls][%S][%hs]", {u"ab", u"ab", u"abcdef", u"l", u"S", u"h"}, u"[    ab][ab    ][ab][l][S][h]"},
        {u"%hd|%hu|%hx", {65535, -1, 0x12345}, u"-1|65535|2345"},
        {u"%c%C", {0x4F60, 0x41}, u"你A"},
        {u"%p", {0xBEEF}, u"0000BEEF"},
        {u"100%% sure", {}, u"100% sure"},
        {u"width=\"100%\"><td>%s", {u"x"}, u"width=\"100%\"><td>x"},  // not a directive: copied
        {u"50%", {}, u"50%"},
        {u"%-", {}, u"%-"},
        {u"%99999999999999d|", {1}, nullptr},  // width capped, checked below
    };
    for (const auto& c : cases) {
        std::u16string got = FormatText(c.format, c.args);
        if (c.expected) EXPECT_EQ(Show(got), Show(c.expected)) << Show(c.format);
        else EXPECT_EQ(got.size(), 1025u);
    }
}

TEST(FormatText, MismatchedOrMissingArgumentsFormatEmpty) {
    const FormatCase cases[] = {
        {u"a%sb%dc", {}, u"abc"},                          // nothing passed
        {u"%s(%d) %s", {u"name", 5}, u"name(5) "},          // one short
        {u"[%d][%s]", {u"text", 12}, u"[][]"},             // kinds swapped: both empty
        {u"[%s][%d][%s]", {7, 8, u"z"}, u"[][8][z]"},       // a mismatch still uses up its argument
        {u"%c", {u"x"}, u""},
        {u"%x", {u"x"}, u""},
        {u"%s", {u""}, u""},
        {u"", {1, u"x"}, u""},                             // an empty template formats to nothing
        {u"%d%d", {0, 0}, u"00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(FormatText(c.format, c.args)), Show(c.expected)) << Show(c.format);
}

TEST(FormatText, NullTextIsEmpty) {
    const char16_t* none = nullptr;
    // A null text pointer formats as empty.
    EXPECT_EQ(FormatText(u"<%s>", {none}), u"<>");
}

}  // namespace
}  // namespace zv
