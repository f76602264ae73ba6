/*
 * Tests CTextInfoMgr, which reads textinfo.conf as alternating number and text lines into numbered
 * slots. Lines are trimmed, including ideographic spaces, lines starting with '#' are skipped, a
 * blank line takes its turn, and numbers outside 1 to 165 are read and dropped with their text.
 * Load finds the file in a folder and takes UTF-8 with a mark and UTF-16 with or without one, and
 * Format runs FormatText on a slot.
 */
#include "chat/text_info_mgr.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {
namespace {

struct LoadCase {
    const char* what;
    const char16_t* file;
    std::vector<std::pair<int, std::u16string>> slots;
};

TEST(CTextInfoMgr, AlternatesNumberAndTextLines) {
    const LoadCase cases[] = {
        {"out of range number skipped", u"3\nhello\n200\nx\n", {{3, u"hello"}, {200, u""}}},
        {"blanks and comments", u"  # heading\n  3  \n\t<b>%s</b>  \r\n", {{3, u"<b>%s</b>"}}},
        {"comment between number and text", u"4\n# note\nfour\n", {{4, u"four"}}},
        {"blank line takes a turn", u"5\n\nfive\n6\nsix\n", {{5, u""}, {6, u""}}},
        {"second pair wins", u"8\nfirst\n8\nsecond", {{8, u"second"}}},
        {"0 and negative skipped", u"0\nzero\n-3\nneg\n165\nlast\n166\nover", {{165, u"last"}, {1, u""}}},
        {"non-numeric number line reads 0", u"abc\ntext\n2\ntwo", {{2, u"two"}}},
        {"ideographic spaces trimmed", u"9\n\u3000全角\u3000\n", {{9, u"全角"}}},
        {"hash inside a template kept", u"10\n<a href=\"#top\">#</a>\n", {{10, u"<a href=\"#top\">#</a>"}}},
    };
    for (const auto& c : cases) {
        CTextInfoMgr mgr;
        mgr.LoadText(c.file);
        for (const auto& [slot, text] : c.slots) EXPECT_EQ(mgr.Text(slot), text) << c.what << " slot " << slot;
        EXPECT_EQ(mgr.Text(0), u"") << c.what;
    }
}

TEST(CTextInfoMgr, LongLinesKeepTheirStart) {
    CTextInfoMgr mgr;
    mgr.LoadText(u"7\n" + std::u16string(9000, u'x') + u"\n8\neight\n");
    // A 9000-character line is cut to 8191, and the rest of that line is not read as a new line.
    EXPECT_EQ(mgr.Text(7).size(), 8191u);
    EXPECT_EQ(mgr.Text(8), u"eight");  // the cut does not shift the pairs
}

std::string Utf16File(std::u16string_view text, bool mark) {
    // Writes UTF-16 little-endian, low byte first, with FF FE in front when mark is set.
    std::string out = mark ? "\xFF\xFE" : "";
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

TEST(CTextInfoMgr, Utf8AndUtf16FilesLoadAlike) {
    const std::u16string text = u"# 系统文字\r\n8\r\n<FONT color=red>%s</FONT>\r\n11\r\n房间已满(%d)\r\n";
    const auto dir = std::filesystem::path(std::getenv("ZV_BINARY_DIR")) / "tests/chat/textinfo_files";
    std::filesystem::create_directories(dir);
    // UTF-8 with its mark, then UTF-16 with a mark, then UTF-16 without one.
    for (const auto& bytes : {"\xEF\xBB\xBF" + WideToUtf8(text), Utf16File(text, true), Utf16File(text, false)}) {
        ASSERT_TRUE(WriteWholeFile(dir / "textinfo.conf", bytes));
        CTextInfoMgr mgr;
        ASSERT_TRUE(mgr.Load(dir));
        EXPECT_EQ(mgr.Text(8), u"<FONT color=red>%s</FONT>");
        EXPECT_EQ(mgr.Format(11, {3}), u"房间已满(3)");
    }
    CTextInfoMgr missing;
    // A failed load leaves every slot empty, so Format gives empty text.
    EXPECT_FALSE(missing.Load(dir / "absent"));
    EXPECT_EQ(missing.Format(8, {u"folder", u"text"}), u"");
}

}  // namespace
}  // namespace zv
