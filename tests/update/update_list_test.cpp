// The update list, the needs-update test, path rules, the command line,
// update.log and usersetting.ini: everything of the updater that needs no server.
#include "command_line.h"
#include "inet_files.h"
#include "test_support.h"
#include "update_files.h"
#include "update_log.h"
#include "update_paths.h"
#include "user_setting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iconv.h>

namespace {

TEST(UpdateList, ReadsNestedFilesWithCaseFreeChildrenInDocumentOrder) {
    QTemporaryDir dir;
    CUpdateFiles files(dir.path());
    ASSERT_TRUE(files.LoadListBytes(R"(<Root>
        <File><filename>a.dll</filename><LENGTH> +42xyz</LENGTH><Register>yEs</Register><localpath>bin\plug</localpath>
              <url>http://h/a.dll</url><md5>abc</md5><Other>ignored</Other><FileName>a2.dll</FileName></File>
        <Group><Deeper><File><FileName>b.txt</FileName><Register>Y</Register></File></Deeper></Group>
        <File><FileName>c.txt</FileName><Register>1</Register><Length>-7</Length></File>
        </Root>)"));
    ASSERT_EQ(files.Count(), 3u);
    auto a = files.PopFront();
    EXPECT_EQ(a->FileName, "a2.dll");  // a repeated child overwrites
    EXPECT_EQ(a->Length, 42);
    EXPECT_TRUE(a->Register);
    EXPECT_EQ(a->LocalPath, "bin\\plug");
    EXPECT_EQ(a->URL, "http://h/a.dll");
    EXPECT_EQ(a->MD5, "abc");
    EXPECT_EQ(a->fullPath, dir.path() + "/bin/plug/a2.dll");
    auto b = files.PopFront();
    EXPECT_EQ(b->FileName, "b.txt");
    EXPECT_FALSE(b->Register);
    EXPECT_EQ(b->fullPath, dir.path() + "/b.txt");  // empty LocalPath
    auto c = files.PopFront();
    EXPECT_FALSE(c->Register);
    EXPECT_EQ(c->Length, -7);
    EXPECT_EQ(files.PopFront(), nullptr);
}

TEST(UpdateList, RefusesBrokenDocumentsAndLeavesTheListEmpty) {
    CUpdateFiles files(QStringLiteral("/x"));
    ASSERT_TRUE(files.LoadListBytes("<R><File><FileName>a</FileName></File></R>"));
    for (const QByteArray& bad : {QByteArray(), QByteArray("not xml"), QByteArray("<R><File></R>"), QByteArray("<?xml version='1.0'?>")}) {
        EXPECT_FALSE(files.LoadListBytes(bad)) << bad.constData();
        EXPECT_EQ(files.Count(), 0u);
    }
    EXPECT_FALSE(files.LoadList(QStringLiteral("/nonexistent/list.xml")));
}

TEST(UpdateList, ReadsAListWrittenInGbk) {
    const QByteArray utf8 = "<?xml version=\"1.0\" encoding=\"gb2312\"?><R><File><FileName>升级说明.txt</FileName></File></R>";
    iconv_t cd = iconv_open("GB2312", "UTF-8");
    QByteArray gbk(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = utf8.size(), outLeft = gbk.size();
    char* out = gbk.data();
    ASSERT_NE(iconv(cd, &in, &inLeft, &out, &outLeft), size_t(-1));
    iconv_close(cd);
    gbk.truncate(gbk.size() - outLeft);
    CUpdateFiles files(QStringLiteral("/x"));
    ASSERT_TRUE(files.LoadListBytes(gbk));
    EXPECT_EQ(files.PopFront()->FileName, QStringLiteral("升级说明.txt"));
}

TEST(UpdateList, LengthParsesLikeADecimalPrefix) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {{"123", 123}, {"  \t77kb", 77}, {"-5", -5}, {"+9", 9}, {"", 0}, {"abc", 0}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt32Prefix(c.text), c.value) << c.text;
}

TEST(NeedsUpdate, ComparesTheDigestWithoutCaseAndAlwaysUpdatesMissingFiles) {
    QTemporaryDir dir;
    WriteAll(dir.path() + "/have.bin", "hello");
    const QByteArray md5 = "5d41402abc4b2a76b9719d911017c592";  // MD5("hello")
    CUpdateFile entry;
    entry.fullPath = dir.path() + "/have.bin";
    for (const QByteArray& digest : {md5, md5.toUpper()}) {
        entry.MD5 = digest;
        EXPECT_FALSE(entry.NeedsUpdate());
        EXPECT_FALSE(entry.needsUpdate);
    }
    entry.MD5 = "00000000000000000000000000000000";
    EXPECT_TRUE(entry.NeedsUpdate());
    entry.MD5 = md5;
    entry.fullPath = dir.path() + "/missing.bin";
    EXPECT_TRUE(entry.NeedsUpdate());
    entry.fullPath = dir.path();  // a folder is no readable copy
    EXPECT_TRUE(entry.NeedsUpdate());
}

TEST(UpdateList, FilterKeepsOnlyChangedFilesAndSumsTheirLengths) {
    QTemporaryDir dir;
    WriteAll(dir.path() + "/same.txt", "hello");
    CUpdateFiles files(dir.path());
    ASSERT_TRUE(files.LoadListBytes(UpdateListXml({{"same.txt", "u", "5D41402ABC4B2A76B9719D911017C592", 5},
                                                   {"new1.txt", "u", "x", 3000000000LL % 4294967296LL},
                                                   {"new2.txt", "u", "x", 2000000000}})));
    EXPECT_EQ(files.FilterNeeded(), 2u);
    // 32-bit length values, summed as unsigned 32 bits.
    EXPECT_EQ(files.TotalNeededLength(), uint32_t(int32_t(2147483647) + uint32_t(2000000000)));
}

TEST(UpdatePaths, RefusesEntriesThatLeaveTheFolder) {
    const struct {
        const char* localPath;
        const char* fileName;
        bool inside;
    } cases[] = {{"", "a.dll", true},           {"bin\\x", "a.dll", true},  {"bin/x", "a..b.dll", true},
                 {"..", "a.dll", false},        {"bin\\..\\..", "a", false}, {"", "..\\a.dll", false},
                 {"\\etc", "passwd", false},    {"/etc", "passwd", false},   {"C:\\Windows", "a.dll", false},
                 {"", "/etc/passwd", false},    {"", "", false},             {"a/../b", "c", false},
                 {"", ".", false},              {"bin", "sub\\.", false},  {"", "bin\\", false},
                 {".", "a.dll", true},          {"", ".hidden", true}};
    for (const auto& c : cases)
        EXPECT_EQ(UpdatePaths::StaysInside(c.localPath, c.fileName), c.inside) << c.localPath << " " << c.fileName;

    QTemporaryDir dir;
    CUpdateFiles files(dir.path());
    ASSERT_TRUE(files.LoadListBytes(UpdateListXml({{"ok.txt", "u", "x", 1}, {"evil.txt", "u", "x", 1, "..\\.."}})));
    const auto refused = files.TakeRefused();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].fileName, "evil.txt");
    EXPECT_EQ(refused[0].why, UpdatePaths::Target::Outside);
    EXPECT_EQ(files.Count(), 1u);
}

TEST(UpdatePaths, CreatesMissingFoldersOnlyBelowTheUpdaterFolder) {
    QTemporaryDir dir;
    const QString base = dir.path() + "/app";
    QDir().mkpath(base);
    UpdatePaths::CreateFolderOf(base, base + "/a/b/c/file.dll");
    EXPECT_TRUE(QFileInfo(base + "/a/b/c").isDir());
    UpdatePaths::CreateFolderOf(base, dir.path() + "/outside/file.dll");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/outside"));
}

// Only what an install moved aside goes: files named "<old name><seconds>.delete".
TEST(UpdatePaths, SweepDeletesOnlyFilesMovedAside) {
    QTemporaryDir dir;
    const QStringList aside{"/zorvik1700000000.delete", "/sub/x.dll1700000001.delete", "/old.delete/x1700000003.delete"};
    const QStringList kept{"/old.delete/inside.txt", "/data1700000000.delete/user.dat", "/keep.txt", "/sub/keep.dll", "/notes.delete"};
    for (const QString& name : aside + kept)
        WriteAll(dir.path() + name, "x");
    UpdatePaths::SweepLeftovers(dir.path());
    for (const QString& name : aside)
        EXPECT_FALSE(QFileInfo::exists(dir.path() + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.path() + name)) << name.toStdString();
}

// Taking entries off a list of any length costs the same; 100,000 entries
// once took seconds on the GUI thread.
TEST(UpdateList, LargeListsQueueInLinearTime) {
    constexpr int kEntries = 100000;
    QByteArray xml = "<UpdateList>";
    for (int i = 0; i < kEntries; ++i)
        xml += "<File><FileName>f" + QByteArray::number(i) + "</FileName></File>";
    CUpdateFiles files(QStringLiteral("/x"));
    ASSERT_TRUE(files.LoadListBytes(xml + "</UpdateList>"));
    CInetFiles transfers;
    QElapsedTimer clock;
    clock.start();
    while (auto entry = files.PopFront()) {
        auto transfer = std::make_unique<CInetFile>();
        transfer->displayName = entry->FileName;
        transfers.Add(std::move(transfer));
    }
    ASSERT_EQ(transfers.Count(), size_t(kEntries));
    EXPECT_EQ(transfers.Front()->displayName, "f0");
    // The run's pattern: every message checks its transfer, completion removes the front.
    while (CInetFile* front = transfers.Front()) {
        ASSERT_TRUE(transfers.Contains(front));
        transfers.Remove(front);
    }
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(CommandLine, SplitsOnBlanksAndQuotes) {
    const struct {
        const char* line;
        QStringList tokens;
    } cases[] = {
        {"update a b  c", {"update", "a", "b", "c"}},
        {"\"C:\\my dir\\update.exe\" \"Zorvik 娱乐\" url", {"C:\\my dir\\update.exe", "Zorvik 娱乐", "url"}},
        {"a\"b c\"d", {"a", "b c", "d"}},  // a quote ends a token in progress
        {"a \"\" b", {"a", "", "b"}},
        {"a \"", {"a"}},  // a quote at the very end starts nothing
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromUtf8(c.line)), c.tokens) << c.line;
    QString many;
    for (int i = 0; i < 40; ++i)
        many += QStringLiteral("t%1 ").arg(i);
    EXPECT_EQ(SplitCommandLine(many).size(), kMaxTokens);
}

TEST(CommandLine, TakesTheFiveValuesOrKeepsDefaults) {
    const LaunchValues defaults;
    const LaunchValues five = ParseLaunchValues({"update", "产品", "http://l/list.xml", "zorvik", "http://m/", "0"});
    EXPECT_EQ(five.productName, "产品");
    EXPECT_EQ(five.listUrl, "http://l/list.xml");
    EXPECT_EQ(five.clientExeName, "zorvik");
    EXPECT_EQ(five.manualPageUrl, "http://m/");
    EXPECT_EQ(five.showWindow, 0);
    EXPECT_EQ(ParseLaunchValues({"update", "p", "l", "c", "m", "1x"}).showWindow, 1);
    EXPECT_EQ(ParseLaunchValues({"update", "p", "l", "c", "m", "yes"}).showWindow, 0);
    const LaunchValues four = ParseLaunchValues({"update", "p", "l", "c", "m"});
    EXPECT_EQ(four.manualPageUrl, "m");
    EXPECT_EQ(four.showWindow, defaults.showWindow);
    const LaunchValues three = ParseLaunchValues({"update", "p", "l", "c"});
    EXPECT_EQ(three.productName, defaults.productName);
    EXPECT_EQ(three.listUrl, defaults.listUrl);
    EXPECT_TRUE(defaults.listUrl.endsWith("/ClientUpdate/UpdateList.xml"));
    // The argument text in one piece, as a shell "open" hands it over.
    EXPECT_EQ(TokensFromArguments({"/p/update", " 产品 http://l/x.xml zorvik  1"}), QStringList({"/p/update", "产品", "http://l/x.xml", "zorvik", "1"}));
    EXPECT_EQ(TokensFromArguments({"/p/update", "a b", "c"}), QStringList({"/p/update", "a b", "c"}));
}

TEST(CommandLine, ArgumentsInTheClientCodePageAreDecoded) {
    EXPECT_EQ(DecodeArgument("Zorvik\xd3\xe9\xc0\xd6"), QStringLiteral("Zorvik娱乐"));  // GBK bytes
    EXPECT_EQ(DecodeArgument("Zorvik娱乐"), QStringLiteral("Zorvik娱乐"));
    EXPECT_EQ(DecodeArgument(""), QString());
}

TEST(UpdateLog, AppendsUtf16OnlyToAnExistingLog) {
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    AppendUpdateLog(QStringLiteral("下载文件失败 [a]"));
    EXPECT_FALSE(QFileInfo::exists("update.log"));
    WriteAll("update.log", "");
    AppendUpdateLog(QStringLiteral("失败a"));
    AppendUpdateLog(QStringLiteral("b"));
    EXPECT_EQ(ReadAll("update.log"), QByteArray::fromHex("3159258d61006200"));
    QDir::setCurrent(old);
}

TEST(UserSetting, CountsInTheErrorSection) {
    QTemporaryDir dir;
    EXPECT_EQ(UserSetting::ReadErrorCount(dir.path()), 0);
    UserSetting::WriteErrorCount(dir.path(), 2);
    EXPECT_EQ(UserSetting::ReadErrorCount(dir.path()), 2);
    EXPECT_TRUE(ReadAll(dir.path() + "/usersetting.ini").contains("[ERROR]\ncount=2"));
}

}  // namespace
