/*
 * Tests FamilyTable, which maps numbers to names. LoadText reads pairs of a number and a name
 * until it meets an end mark, and keeps each name in the code page, cut to fit. Load reads the
 * same text from a file in UTF-8 or UTF-16, with or without a byte order mark.
 */
#include "config/tables/family_table.h"

#include <gtest/gtest.h>

#include "config/tables/unicode_text_file.h"
#include "platform/code_page.h"
#include "temp_folder.h"

namespace zv {
namespace {

TEST(FamilyTable, ReadsRecordsUntilAnEndMark) {
    struct Case {
        const char16_t* text;
        std::vector<std::pair<int, std::string>> names;
    };
    // Names longer than 31 bytes are cut to 31, as the long name in the last case shows.
    const std::string long31(31, 'a');
    const Case cases[] = {
        {u"1 Alpha\n2\tBeta\r\n", {{1, "Alpha"}, {2, "Beta"}}},
        {u"1 Alpha 1 Gamma", {{1, "Gamma"}}},                  // a number met again replaces
        {u"1 Alpha 0 Zero 3 Late", {{1, "Alpha"}, {3, ""}}},   // 0 ends reading
        {u"1 Alpha -4 Neg 3 Late", {{3, ""}}},                 // so does a negative number
        {u"1 Alpha x Beta", {{1, "Alpha"}}},                   // and text where a number belongs
        {u"7 ", {{7, ""}}},                                     // an empty name ends too
        {u"9 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", {{9, long31}}},
    };
    for (const auto& c : cases) {
        FamilyTable t;
        t.LoadText(c.text);
        // Only the listed numbers are checked. A number read after the end mark has no name, as 3
        // shows above.
        for (const auto& [n, name] : c.names) EXPECT_EQ(t.Name(n), name) << n;
    }
}

TEST(FamilyTable, CutsLongChineseNamesAtWholeCharacters) {
    FamilyTable t;
    // The code page uses two bytes per character here. A cut at 31 bytes would split the 16th
    // character, so the name stops at 15 characters, or 30 bytes.
    t.LoadText(u"5 一二三四五六七八九十一二三四五六");  // 16 characters, 32 bytes
    EXPECT_EQ(t.Name(5), ToCodePage(u"一二三四五六七八九十一二三四五"));
    EXPECT_EQ(t.Name(5).size(), 30u);
}

TEST(FamilyTable, ReadsUtf16AndUtf8Files) {
    test::TempFolder dir;
    const std::string utf8 = "\xEF\xBB\xBF" + WideToUtf8(u"12 星辰家族\r\n13 明月\r\n");
    // Builds UTF-16 little-endian bytes by hand, low byte first, after the byte order mark.
    std::string utf16 = "\xFF\xFE";
    for (char16_t c : std::u16string(u"12 星辰家族\r\n13 明月\r\n")) {
        utf16.push_back(static_cast<char>(c & 0xFF));
        utf16.push_back(static_cast<char>(c >> 8));
    }
    // The third file drops the mark and must still read as UTF-16.
    for (const auto& bytes : {utf8, utf16, utf16.substr(2)}) {  // no mark: UTF-16
        ASSERT_TRUE(WriteWholeFile(dir / "family.conf", bytes));
        FamilyTable t;
        ASSERT_TRUE(t.Load(dir / "family.conf"));
        EXPECT_EQ(t.Name(12), ToCodePage(u"星辰家族"));
        EXPECT_EQ(t.Name(13), ToCodePage(u"明月"));
        EXPECT_EQ(t.Size(), 2u);
    }
}

}  // namespace
}  // namespace zv
