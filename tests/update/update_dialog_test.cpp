// The updater's whole run in process against nginx and the misbehaving
// server: installation, completion rules, faults and the silent-failure counter.
#include "dialog_fixture.h"
#include "user_setting.h"

#include <QDirIterator>
#include <QRegularExpression>

namespace {

TEST_F(DialogTest, VisibleRunInstallsChangedFilesOneAfterAnotherAndRestartsTheClient) {
    ASSERT_TRUE(nginx.Running());
    WriteAll(folder + "/zorvik", "old client");
    QFile::setPermissions(folder + "/zorvik", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteAll(folder + "/same.txt", "unchanged");
    const QByteArray client = "new client build";
    const QByteArray data(3000, 'd');
    const QString url = PublishList({{"zorvik", nginx.Url("v2/zorvik"), nginx.Put("v2/zorvik", client).toUpper(), client.size()},
                                     {"same.txt", nginx.Url("v2/same.txt"), Md5Hex("unchanged"), 9},
                                     {"skin.dat", nginx.Url("v2/skin.dat"), nginx.Put("v2/skin.dat", data), data.size(), "Skin\\Room"}});
    RunToEnd(Values(url, 1));

    EXPECT_EQ(ReadAll(folder + "/zorvik"), client);
    EXPECT_TRUE(QFile::permissions(folder + "/zorvik") & QFile::ExeOwner);  // still runnable
    EXPECT_EQ(ReadAll(folder + "/Skin/Room/skin.dat"), data);
    EXPECT_FALSE(QFileInfo::exists(folder + "/zorvik.update"));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("更新完毕"));
    EXPECT_EQ(dialog->FilesToUpdate(), 2u);
    EXPECT_EQ(dialog->TotalBytes(), uint32_t(client.size() + data.size()));
    EXPECT_EQ(shell.terminated, QStringList{folder + "/zorvik"});
    EXPECT_EQ(shell.restarted, QStringList{folder + "/zorvik"});
    EXPECT_EQ(maxRunning, 1);
    QStringList lines;
    for (const QString& r : nginx.Requests())
        lines << r.section('|', 0, 1);
    EXPECT_EQ(lines, QStringList({"GET /ClientUpdate/UpdateList.xml HTTP/1.1|-", "GET /v2/zorvik HTTP/1.1|-",
                                  QStringLiteral("GET /v2/zorvik HTTP/1.1|bytes=0-%1").arg(client.size()), "GET /v2/skin.dat HTTP/1.1|-",
                                  "GET /v2/skin.dat HTTP/1.1|bytes=0-3000"}));
}

TEST_F(DialogTest, UpToDateListRestartsTheClientEvenInSilentMode) {
    ASSERT_TRUE(nginx.Running());
    WriteAll(folder + "/a.txt", "hello");
    RunToEnd(Values(PublishList({{"a.txt", nginx.Url("a.txt"), "5d41402abc4b2a76b9719d911017c592", 5}}), 0));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("你当前的版本是最新的"));
    EXPECT_EQ(shell.restarted.size(), 1);
    EXPECT_EQ(shell.terminated.size(), 1);
}

TEST_F(DialogTest, SilentRunInstallsButLeavesTheRunningClientAlone) {
    ASSERT_TRUE(nginx.Running());
    RunToEnd(Values(PublishList({{"a.txt", nginx.Url("a.txt"), nginx.Put("a.txt", "fresh"), 5}}), 0));
    EXPECT_EQ(ReadAll(folder + "/a.txt"), "fresh");
    EXPECT_TRUE(shell.restarted.isEmpty());
    EXPECT_TRUE(shell.terminated.isEmpty());
}

TEST_F(DialogTest, UnreadableListEndsTheRunAndRestartsInVisibleMode) {
    ASSERT_TRUE(nginx.Running());
    nginx.Put("list.xml", "<UpdateList><File>");
    RunToEnd(Values(nginx.Url("list.xml"), 1));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("获取更新文件列表成功："));
    EXPECT_EQ(shell.restarted.size(), 1);
}

TEST_F(DialogTest, WrongSizeIsFetchedAgainBoundedAndTheFilesBehindStillRun) {
    ASSERT_TRUE(nginx.Running());
    WriteAll(folder + "/a.bin", "old a");
    const QByteArray a = "0123456789";
    const QString url = PublishList({{"a.bin", nginx.Url("a.bin"), nginx.Put("a.bin", a), a.size() + 1},
                                     {"b.bin", nginx.Url("b.bin"), nginx.Put("b.bin", "bee"), 3}});
    RunToEnd(Values(url, 1));
    EXPECT_EQ(CountRequests("a.bin"), 2 * CAutoUpdateClientDlg::kMaxDownloads);
    EXPECT_EQ(ReadAll(folder + "/a.bin"), "old a");  // the bad copy is never installed
    EXPECT_FALSE(QFileInfo::exists(folder + "/a.bin.update"));
    EXPECT_EQ(ReadAll(folder + "/b.bin"), "bee");
    EXPECT_EQ(Log(), QStringLiteral("文件校验失败 [a.bin]"));
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("更新完毕"));
}

TEST_F(DialogTest, WrongDigestIsNeverInstalled) {
    ASSERT_TRUE(nginx.Running());
    MisbehavingServer bad;
    const QByteArray good = "the real bytes";
    bad.Put("c.dll", good);
    WriteAll(folder + "/c.dll", "old c");
    const QString url = PublishList({{"c.dll", bad.Url("corrupt/c.dll"), Md5Hex(good), good.size()},
                                     {"d.txt", nginx.Url("d.txt"), nginx.Put("d.txt", "dee"), 3}});
    RunToEnd(Values(url, 1));
    EXPECT_EQ(bad.Requests().size(), 2 * CAutoUpdateClientDlg::kMaxDownloads);
    EXPECT_EQ(ReadAll(folder + "/c.dll"), "old c");
    EXPECT_EQ(ReadAll(folder + "/d.txt"), "dee");
    EXPECT_EQ(Log(), QStringLiteral("文件校验失败 [c.dll]"));
}

TEST_F(DialogTest, EntriesLeavingTheFolderAreRefusedAndNothingIsWrittenOutside) {
    ASSERT_TRUE(nginx.Running());
    const QByteArray md5 = nginx.Put("evil", "pwned");
    const QString url = PublishList({{"evil", nginx.Url("evil"), md5, 5, "..\\.."},
                                     {"../evil2", nginx.Url("evil"), md5, 5},
                                     {".", nginx.Url("evil"), md5, 5},  // would name the folder itself
                                     {"good.txt", nginx.Url("good.txt"), nginx.Put("good.txt", "good"), 4}});
    RunToEnd(Values(url, 1));
    EXPECT_EQ(ReadAll(folder + "/good.txt"), "good");
    EXPECT_EQ(CountRequests("evil"), 0);
    EXPECT_EQ(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"app", "update.log"}));
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(it.next().contains("evil"));
    EXPECT_EQ(Log(), QStringLiteral("拒绝更新文件 [evil], 路径超出程序目录拒绝更新文件 [../evil2], 路径超出程序目录"
                                    "拒绝更新文件 [.], 路径超出程序目录"));
}

TEST_F(DialogTest, FileInUseIsMovedAsideAndTheNewCopyTakesItsName) {
    ASSERT_TRUE(nginx.Running());
    WriteAll(folder + "/engine.so", "old engine");
    QFile held(folder + "/engine.so");
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    RunToEnd(Values(PublishList({{"engine.so", nginx.Url("engine.so"), nginx.Put("engine.so", "new engine"), 10}}), 1));
    EXPECT_EQ(ReadAll(folder + "/engine.so"), "new engine");
    const QStringList aside = QDir(folder).entryList({"engine.so*.delete"});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QRegularExpression("^engine\\.so\\d{10}\\.delete$").match(aside[0]).hasMatch()) << aside[0].toStdString();
    EXPECT_EQ(ReadAll(folder + "/" + aside[0]), "old engine");
    EXPECT_EQ(held.readAll(), "old engine");  // the holder keeps what it opened
}

TEST_F(DialogTest, FailedFileIsLoggedAndSkipped) {
    ASSERT_TRUE(nginx.Running());
    RunToEnd(Values(PublishList({{"gone.bin", nginx.Url("gone.bin"), "x", 1}, {"b.txt", nginx.Url("b.txt"), nginx.Put("b.txt", "b"), 1}}), 1));
    EXPECT_EQ(Log(), QStringLiteral("下载文件失败 [gone.bin], 错误代码 [6]"));
    EXPECT_EQ(ReadAll(folder + "/b.txt"), "b");
}

TEST_F(DialogTest, VisibleListFailureWaitsForTheUserWithoutRetrying) {
    ASSERT_TRUE(nginx.Running());
    dialog = std::make_unique<CAutoUpdateClientDlg>(Values(nginx.Url("missing.xml"), 1), folder, shell);
    ASSERT_TRUE(dialog->Init());
    ASSERT_TRUE(PumpUntil([&] { return dialog->StatusText().startsWith(QStringLiteral("取得服务器文件失败")); }));
    PumpUntil([] { return false; }, 500);
    EXPECT_FALSE(dialog->Finished());
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("取得服务器文件失败, 请选择其他服务器进行尝试："));
    EXPECT_EQ(nginx.Requests().size(), 1);
    dialog->Close();
    EXPECT_TRUE(shell.restarted.isEmpty());
    EXPECT_EQ(UserSetting::ReadErrorCount(folder), 0);
}

TEST_F(DialogTest, SilentListFailuresCountOneTwoThreeThenAskOnTheFourth) {
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/ClientUpdate/UpdateList.xml").arg(UnusedPort());
    for (int run = 1; run <= 3; ++run) {
        RunToEnd(Values(unreachable, 0));
        EXPECT_EQ(UserSetting::ReadErrorCount(folder), run);
        EXPECT_TRUE(shell.asked.isEmpty());
    }
    shell.answer = true;
    RunToEnd(Values(unreachable, 0));
    EXPECT_EQ(UserSetting::ReadErrorCount(folder), 0);
    EXPECT_EQ(shell.asked, QStringList{QStringLiteral("测试产品|测试产品有新版本软件发布,是否立即下载安装")});
    EXPECT_EQ(shell.terminated, QStringList{folder + "/zorvik"});
    EXPECT_EQ(shell.opened, QStringList{"http://example.invalid/download.html"});
    EXPECT_TRUE(shell.restarted.isEmpty());
    RunToEnd(Values(unreachable, 0));
    EXPECT_EQ(UserSetting::ReadErrorCount(folder), 1);
}

TEST_F(DialogTest, PercentageOfA100MegabyteFileStaysWithinBounds) {
    ASSERT_TRUE(nginx.Running());
    const qint64 size = 100LL * 1024 * 1024;
    QFile big(nginx.Root() + "/big.bin");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(size));  // sparse: quick to make
    big.close();
    const QByteArray md5 = "2F282B84E7E608D5852449ED940BFC51";  // MD5 of 100 MiB of zeros
    dialog = std::make_unique<CAutoUpdateClientDlg>(Values(PublishList({{"big.bin", nginx.Url("big.bin"), md5, size}}), 1), folder, shell);
    int low = 0, high = 0;
    QObject::connect(dialog.get(), &CAutoUpdateClientDlg::changed, [&] {
        low = std::min(low, dialog->FilePercent());
        high = std::max(high, dialog->FilePercent());
    });
    ASSERT_TRUE(dialog->Init());
    ASSERT_TRUE(PumpUntil([&] { return dialog->Finished(); }, 120000));
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(QFileInfo(folder + "/big.bin").size(), size);
    EXPECT_EQ(dialog->StatusText(), QStringLiteral("更新完毕"));
}

}  // namespace
