#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(CodePage, ChineseRoundTripsThroughCodePage936) {
    ASSERT_EQ(ClientCodePage(), 936);
    const std::u16string text = u"当前状态：登录成功 abc123";
    const std::string bytes = ToCodePage(text);
    EXPECT_EQ(bytes.substr(0, 2), "\xB5\xB1");  // 当
    EXPECT_EQ(ToWide(bytes), text);
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
}

TEST(CodePage, BadBytesBecomeReplacementCharacters) {
    // A lead byte cut off at the end, a lone 0x80, and a lead byte followed by an invalid trail.
    EXPECT_EQ(ToWide("ab\xD6"), u"ab\uFFFD");
    EXPECT_EQ(ToWide("\x80z"), u"\u20ACz") << "0x80 is the euro sign in 936";
    EXPECT_EQ(ToWide(std::string("\xFF\xFFok", 4)), u"\uFFFD\uFFFDok");
    EXPECT_EQ(Utf8ToWide("\xC3"), u"\uFFFD");
    EXPECT_EQ(ToWide(std::string()), u"");
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(ToCodePage(u"a\U0001F600b"), "a??b") << "one '?' per UTF-16 unit";
    EXPECT_EQ(ToCodePage(u"\xD800x"), "?x") << "a lone surrogate";
}

TEST(CodePage, FixedWidthFieldsNeverOverRead) {
    char field[4] = {'a', 'b', 'c', 'd'};  // no terminator
    EXPECT_EQ(FieldText(field, sizeof field), "abcd");
    SetField(field, sizeof field, "longer than the field");
    EXPECT_EQ(std::string(field, 4), std::string("lon\0", 4));
    SetField(field, sizeof field, std::string_view{});  // no pointer at all: the field is only cleared
    EXPECT_EQ(std::string(field, 4), std::string(4, '\0'));
}

}  // namespace
}  // namespace zv
