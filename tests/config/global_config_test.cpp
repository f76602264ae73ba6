/*
 * Tests how configuration text fills a GlobalConfig record and how LoadGlobalConfig reports a file
 * it cannot use. Apply runs ApplyGlobalConfigText on a fresh record, checks its success flag and
 * hands the record back, so each test reads the parsed fields directly. kBase supplies
 * roomlist_page, which RequiredKeys shows must appear together with a loginsvr line for the text
 * to be accepted. The file-based test writes enciphered files beside a program path set by
 * SetProgramPaths, then counts the message boxes recorded by ScriptedDialogs. A second namespace
 * block checks the integer reader that numeric keys share.
 */
#include "config/global_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "config/config_lines.h"
#include "config/enciphered_text_file.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"

namespace zv {
namespace {

// roomlist_page is one of the two keys the text must contain; without it ApplyGlobalConfigText
// returns false.
const std::string kBase = "roomlist_page=http://h/rooms\n";

std::string Host(const ServerAddress& s) { return s.host; }

// The record is returned even when the result differs from expectOk, so a failing case still lets
// the caller inspect the fields; the text is streamed into the failure message.
GlobalConfig Apply(const std::string& text, bool expectOk = true) {
    GlobalConfig c;
    EXPECT_EQ(ApplyGlobalConfigText(c, text), expectOk) << text;
    return c;
}

TEST(GlobalConfig, LoginServerListFillsFourEntries) {
    struct Case {
        std::string list;
        std::vector<std::pair<std::string, int>> entries;  // host, port per entry
    } cases[] = {
        {"1.1.1.1:1;2.2.2.2:2;3.3.3.3:3;4.4.4.4:4;5.5.5.5:5",
         {{"1.1.1.1", 1}, {"2.2.2.2", 2}, {"3.3.3.3", 3}, {"4.4.4.4", 4}}},
        {"1.1.1.1:1;;2.2.2.2:2", {{"1.1.1.1", 1}, {"", 0}, {"2.2.2.2", 2}, {"", 0}}},
        {"1.1.1.1;2.2.2.2:2:9;3.3.3.3:7000", {{"", 0}, {"", 0}, {"3.3.3.3", 7000}, {"", 0}}},
        {"no.such.host.invalid:80", {{"0.0.0.0", 80}, {"", 0}, {"", 0}, {"", 0}}},
    };
    for (const auto& c : cases) {
        // kBase is prefixed so the required roomlist_page is always present, and every case starts
        // from a fresh default record.
        GlobalConfig g = Apply(kBase + "loginsvr=" + c.list + "\n");
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(Host(g.loginServers[i]), c.entries[i].first) << c.list << " #" << i;
            EXPECT_EQ(g.loginServers[i].port, c.entries[i].second) << c.list << " #" << i;
        }
    }
}

// A line starting with "//" and section headers such as [SERVER] set nothing. An empty loginsvr
// value leaves the earlier one in place, and "&" passes through inside a URL. Numbers take their
// leading digits, so "75%" gives 75 and "abc" gives 0. A line without "=", an unknown key and a
// differently cased key are all ignored.
TEST(GlobalConfig, LineRules) {
    GlobalConfig g = Apply(
        "// comment=ignored\n[SERVER]\nloginsvr=1.1.1.1:1\r\nloginsvr=\n"
        "roomlist_page=http://h/list?a=b&c=d\nxialaba=abc\nduihuan=75%\nshowxiaopaodao=0\n"
        "[URL]\npay_page=http://h/pay\nnoequals\nRoomlist_page=wrong case\nunknown=1\n");
    EXPECT_EQ(Host(g.loginServers[0]), "1.1.1.1") << "the empty loginsvr line is skipped";
    EXPECT_EQ(g.loginsvr, u"1.1.1.1:1") << "one trailing CR removed";
    EXPECT_EQ(g.roomlist_page, u"http://h/list?a=b&c=d");
    EXPECT_EQ(g.xialaba, 0);
    EXPECT_EQ(g.duihuan, 75);
    EXPECT_FALSE(g.showxiaopaodao);
    // shineleveimg has no line in the text, so true is its default.
    EXPECT_TRUE(g.shineleveimg);
    EXPECT_EQ(g.pay_page, u"http://h/pay");
    EXPECT_EQ(g.localversion, u"") << "missing version stays empty";
    EXPECT_EQ(g.skindir, u"Skin");
    // No clientname line was given, yet the byte form still matches the code-page form of the
    // default name.
    EXPECT_EQ(g.clientnameBytes, ToCodePage(g.clientname)) << "the default name in both forms";
}

// A value is cut to 255 bytes first; only then is one trailing CR or LF removed.
TEST(GlobalConfig, ValuesAreTakenUpTo255Bytes) {
    // Cases traced: 300 'r' are cut to 255. For pay_page, 255 'x' plus CR is cut at 255, so no CR
    // is left to strip. For user_page, 254 'x' plus CR fits in 255 and the CR is then removed. The
    // daili_page value "d\r\r" loses only its last CR.
    const std::string x255(255, 'x'), x254(254, 'x');
    GlobalConfig g = Apply("loginsvr=1.1.1.1:1\nroomlist_page=" + std::string(300, 'r') + "\npay_page=" + x255 +
                           "\r\nuser_page=" + x254 + "\r\ndaili_page=d\r\r\n");
    EXPECT_EQ(g.roomlist_page, std::u16string(255, u'r'));
    EXPECT_EQ(g.pay_page, std::u16string(255, u'x')) << "the CR lies behind the cut";
    EXPECT_EQ(g.user_page, std::u16string(254, u'x'));
    EXPECT_EQ(g.daili_page, u"d\r") << "only one CR is removed";
}

// The name is 20 characters at two code-page bytes each, 40 bytes in all. The byte form keeps
// whole characters only: 30 bytes, 15 characters, while the character form keeps all 20.
// localversion is limited to 63 characters.
TEST(GlobalConfig, WidthsAndCodePage) {
    const std::string longName = ToCodePage(u"一二三四五六七八九十一二三四五六七八九十");  // 20 characters, 40 bytes
    GlobalConfig g = Apply(kBase + "loginsvr=1.1.1.1:1\nclientname=" + longName + "\nlocalversion=" +
                           std::string(300, '9') + "\npicsvr=;9.9.9.9;7.7.7.7:;8.8.8.8:81;\nsysdepdir=plat\n");
    EXPECT_EQ(g.clientname.size(), 20u);
    EXPECT_EQ(g.clientnameBytes.size(), 30u) << "31 bytes would split a character";
    EXPECT_EQ(g.localversion.size(), 63u);
    ASSERT_EQ(g.pictureServers.size(), 1u) << "empty items and items without a port are dropped";
    EXPECT_EQ(g.pictureServers[0].host, "8.8.8.8");
    EXPECT_EQ(g.pictureServers[0].port, 81);
    // The folder of the given program path is the base. DataDirectory joins it with sysdepdir
    // ("plat") and "data".
    SetProgramPaths(g, "/opt/zv/zorvik");
    EXPECT_EQ(g.programFileName, "zorvik");
    EXPECT_EQ(g.DataDirectory(), "/opt/zv/plat/data");
}

TEST(GlobalConfig, SkinFolderNameIsConvertedFromTheCodePage) {
    // The skindir value is written in the code page and is read back as UTF-16. SkinFolderName
    // gives the byte form used in paths, and SkinDirectory joins that form to the program folder.
    GlobalConfig g = Apply(kBase + "loginsvr=1.1.1.1:1\nskindir=" + ToCodePage(u"皮肤") + "\n");
    SetProgramPaths(g, "/opt/zv/zorvik");
    EXPECT_EQ(g.skindir, u"皮肤");
    EXPECT_EQ(g.SkinFolderName(), "\xE7\x9A\xAE\xE8\x82\xA4");
    EXPECT_EQ(g.SkinDirectory(), "/opt/zv/\xE7\x9A\xAE\xE8\x82\xA4");
}

// loginsvr alone fails and roomlist_page alone fails. Both keys present passes, even when loginsvr
// yields no usable entry.
TEST(GlobalConfig, RequiredKeys) {
    Apply("loginsvr=1.1.1.1:1\n", false);
    Apply(kBase, false);
    Apply(kBase + "loginsvr=;\n", true);  // present but with empty items: entries stay empty
}

// Paths are resolved against the folder of the program path. A good file loads with no dialog.
// Loading other.ini into g succeeds because roomlist_page survives from the first load, while a
// fresh record fails on the same file. A missing file also fails, and each failure records one box
// with owner 0.
TEST(GlobalConfig, LoadFailureShowsTheMessageBox) {
    // The process id keeps concurrent test runs from sharing a folder.
    auto dir = std::filesystem::temp_directory_path() / ("zv_cfg_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    GlobalConfig g;
    SetProgramPaths(g, dir / "zorvik");
    ScriptedDialogs dialogs;

    ASSERT_TRUE(WriteEncipheredTextFile(dir / "globalconf.ini", kBase + "loginsvr=1.1.1.1:1\npicsvr=2.2.2.2:5\n"));
    EXPECT_TRUE(LoadGlobalConfig(g, "globalconf.ini", dialogs));
    EXPECT_TRUE(dialogs.shown.empty());

    // A second load keeps the keys it does not name, so a fresh record shows the missing page.
    ASSERT_TRUE(WriteEncipheredTextFile(dir / "other.ini", "loginsvr=1.1.1.1:1\n"));
    EXPECT_TRUE(LoadGlobalConfig(g, "other.ini", dialogs));
    GlobalConfig fresh;
    SetProgramPaths(fresh, dir / "zorvik");
    EXPECT_FALSE(LoadGlobalConfig(fresh, "other.ini", dialogs));
    EXPECT_FALSE(LoadGlobalConfig(g, "missing.ini", dialogs));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, u"文件资源被破坏, 请重新从官网上下载最新版本客户端");
    EXPECT_EQ(dialogs.shown[0].caption, u"错误");
    EXPECT_EQ(dialogs.shown[0].owner, 0u);
    EXPECT_TRUE(g.pictureServers.empty()) << "a failed load still clears the picture servers";

    // A configuration that never ends is a damaged one, refused within the file bound.
    std::filesystem::create_symlink("/dev/zero", dir / "endless.ini");
    // The link points to /dev/zero, which never reaches end of file. The load still returns false
    // and adds a third box.
    EXPECT_FALSE(LoadGlobalConfig(g, "endless.ini", dialogs));
    EXPECT_EQ(dialogs.shown.size(), 3u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// Leading spaces, newlines and tabs are skipped, one sign is allowed and reading stops at the
// first non-digit. "+-5", "abc" and "" give 0, and values beyond 32 bits clamp to INT32_MAX or
// INT32_MIN.
TEST(ConfigLines, NumbersReadLikeTheCLibrary) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"90", 90}, {"  \n\t-12x", -12}, {"+7", 7}, {"+-5", 0}, {"abc", 0}, {"", 0},
                 {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
    for (auto c : cases) EXPECT_EQ(ParseLeadingInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace zv
