/*
 * Checks that EmotionTable reads groups and entries from text and turns emotion codes into IMG
 * markup. LoadText takes a groups line plus entry lines of the form name=group,code,picture,hint
 * and joins each picture to the folder it is given. CodesToImages then replaces codes in the order
 * the table lists them, touching only text outside markup.
 */
#include "chat/emotion_table.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The test expects exactly three entries with /cat third, so e1, e2 and e4 are kept: the line
// without '=', e3 with no hint and e5 with an empty code are dropped, and so is the group item
// without a number.
constexpr char16_t kTable[] =
    u"groups=默认,1;动物,2;broken;\n"
    u"e1=1,/wxx,wxx.gif,大笑\n"
    u"e2=1,/wx,wx.gif,微笑\n"
    u"no equals sign,/zz,zz.gif,x\n"
    u"e3=2,/dog,dog.gif\n"
    u"e4=2, /cat ,cat.gif,猫, with a comma\r\n"
    u"e5=2,,empty.gif,empty code\n";

TEST(EmotionTable, ReadsGroupsAndEntries) {
    EmotionTable t;
    t.LoadText(kTable, u"/p/Emotions");
    ASSERT_EQ(t.Groups().size(), 2u);
    EXPECT_EQ(t.Groups()[1].name, u"动物");
    EXPECT_EQ(t.Groups()[1].number, 2);
    ASSERT_EQ(t.Entries().size(), 3u);
    EXPECT_EQ(t.Entries()[2].code, u"/cat");
    EXPECT_EQ(t.Entries()[2].picture, u"/p/Emotions/cat.gif");
    // The hint is everything after the third comma, so its own comma survives, while the spaces
    // around /cat are trimmed from the code.
    EXPECT_EQ(t.Entries()[2].hint, u"猫, with a comma");
    EXPECT_EQ(t.Find(u"/wx"), 1);
    EXPECT_EQ(t.Find(u"/zz"), -1);
}

TEST(EmotionTable, CodesBecomePicturesInTableOrderOutsideMarkup) {
    EmotionTable t;
    t.LoadText(kTable, u"/p/Emotions");
    const std::u16string wxx = u"<IMG src=\"file:///p/Emotions/wxx.gif\" border=\"0\"></IMG>";
    const std::u16string wx = u"<IMG src=\"file:///p/Emotions/wx.gif\" border=\"0\"></IMG>";
    // /wxx is listed before /wx, so it is matched whole and no stray x is left after a /wx
    // picture.
    EXPECT_EQ(t.CodesToImages(u"a/wxx b/wx"), u"a" + wxx + u" b" + wx);
    EXPECT_EQ(t.CodesToImages(u"/wx/wx"), wx + wx);
    // A code inside a tag's attribute stays as it is; only the text between tags is replaced.
    EXPECT_EQ(t.CodesToImages(u"<a href=\"/wx\">/wx</a>"), u"<a href=\"/wx\">" + wx + u"</a>");
    // A code between '&' and ';' is left alone, as in an entity.
    EXPECT_EQ(t.CodesToImages(u"&/cat; /cat"),
              u"&/cat; <IMG src=\"file:///p/Emotions/cat.gif\" border=\"0\"></IMG>");
    // A '<' with no closing '>' does not hide the rest of the line from replacement.
    EXPECT_EQ(t.CodesToImages(u"unclosed <b /wx"), u"unclosed <b " + wx);
}

TEST(EmotionTable, PicturesInsertedAreNotSearchedAgain) {
    EmotionTable t;
    // The code gif occurs inside smile.gif, and the expected output shows an inserted tag is not
    // scanned again.
    t.LoadText(u"g=a,1\ne=1,:),smile.gif,s\ne=1,gif,gif.gif,g\n", u"/e");
    EXPECT_EQ(t.CodesToImages(u":)"), u"<IMG src=\"file:///e/smile.gif\" border=\"0\"></IMG>");
}

}  // namespace
}  // namespace zv
