/*
 * Checks that PlatformList turns a [sysenv] text into id-to-name entries, the list of shown ids
 * and the current id, and that Clear empties the entries and the shown list.
 */
#include "config/tables/platform_list.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"

namespace zv {
namespace {

TEST(PlatformList, ReadsNamesShownIdsAndCurrent) {
    PlatformList list;
    list.LoadText(ToCodePage(u"[sysenv]\nplatform=1;星光\nplatform=2;月光\nplatform=3;a;b\nplatform=1;星光娱乐\r\n"
                             u"showlist=1;2\nshowlist=3;;\ncurplatform=2\n"));
    EXPECT_EQ(list.Name(1), u"星光娱乐");  // a later line replaces the name
    EXPECT_EQ(list.Name(2), u"月光");
    // The entry 3;a;b has three fields, so id 3 gets no name, yet 3 still appears in ShownIds
    // through the second showlist line, whose empty fields add nothing.
    EXPECT_EQ(list.Name(3), u"");  // three fields
    EXPECT_EQ(list.ShownIds(), (std::vector<int>{1, 2, 3}));  // both showlist lines
    EXPECT_EQ(list.CurrentId(), 2);
    list.Clear();
    EXPECT_TRUE(list.ShownIds().empty());
    EXPECT_EQ(list.Name(1), u"");
}

}  // namespace
}  // namespace zv
