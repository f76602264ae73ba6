// What a hostile update site must not achieve: list entries naming folders,
// writes through links already in the program folder, endless replies and
// lists, partial files left behind. Every run has the user's own files beside
// the updater and an `outside` folder that must come out untouched, also after
// the next start's leftover sweep.
#include "dialog_fixture.h"
#include "update_paths.h"
#include "user_setting.h"

#include <QRegularExpression>
#include <unistd.h>

namespace {

const QString kFolderRefused = QStringLiteral("拒绝更新文件 [%1], 目标是文件夹");
const QString kPathRefused = QStringLiteral("拒绝更新文件 [%1], 路径超出程序目录");
const QString kFailed = QStringLiteral("下载文件失败 [%1], 错误代码 [%2]");

class HostileTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (auto it = userFiles.begin(); it != userFiles.end(); ++it)
            WriteAll(folder + "/" + it.key(), it.value());
        WriteAll(outside + "/victim.txt", "outside, never to be written");
        WriteAll(outside + "/other/file.bin", "also outside");
        outsideBefore = FolderSnapshot(outside);
    }
    // The user's files and everything outside survive the run and the next start's sweep.
    void ExpectUntouched() {
        for (int pass = 0; pass < 2; ++pass) {
            for (auto it = userFiles.begin(); it != userFiles.end(); ++it)
                EXPECT_EQ(ReadAll(folder + "/" + it.key()), it.value()) << it.key().toStdString() << " pass " << pass;
            EXPECT_EQ(FolderSnapshot(outside), outsideBefore) << "pass " << pass;
            UpdatePaths::SweepLeftovers(folder);
        }
    }
    QStringList Partials() const { return FolderSnapshot(folder).keys().filter(QRegularExpression("\\.update$")); }

    const QMap<QString, QByteArray> userFiles{{"data/user.dat", "the user's own data"},
                                              {"Skin/mine.png", "a picture the user put there"},
                                              {"Users/1001/userenv.conf", "settings"}};
    QString outside = root.path() + "/outside";
    QMap<QString, QString> outsideBefore;
};

TEST_F(HostileTest, EntriesNamingFoldersAreRefusedAndNoFolderIsMovedAside) {
    ASSERT_TRUE(nginx.Running());
    const QByteArray body = "replacement";
    const QByteArray md5 = nginx.Put("f", body);
    const QString url = PublishList({{"data", nginx.Url("f"), md5, body.size()},
                                     {"Skin", nginx.Url("f"), md5, body.size()},
                                     {"1001", nginx.Url("f"), md5, body.size(), "Users"},
                                     {"a.txt", nginx.Url("f"), md5, body.size(), "made"},
                                     {"made", nginx.Url("f"), md5, body.size()},  // a folder only once the entry above is in
                                     {"ok.txt", nginx.Url("f"), md5, body.size()}});
    RunToEnd(Values(url, 1));
    EXPECT_EQ(ReadAll(folder + "/ok.txt"), body);
    EXPECT_EQ(ReadAll(folder + "/made/a.txt"), body);
    EXPECT_EQ(FolderSnapshot(folder).keys().filter(".delete"), QStringList());
    EXPECT_EQ(Log(), kFolderRefused.arg("data") + kFolderRefused.arg("Skin") + kFolderRefused.arg("1001") + kFailed.arg("made").arg(7));
    EXPECT_EQ(CountRequests("f"), 2 * 2);  // a.txt and ok.txt; the others are refused before any request
    ExpectUntouched();
}

TEST_F(HostileTest, WritesNeverFollowLinksAlreadyInTheFolder) {
    ASSERT_TRUE(nginx.Running());
    MisbehavingServer bad;
    ASSERT_TRUE(QFile::link(outside, folder + "/linkdir"));
    ASSERT_TRUE(QFile::link(outside + "/other", folder + "/Skin/inner"));
    ASSERT_TRUE(QFile::link(outside + "/missing.txt", folder + "/dangling.txt"));
    ASSERT_EQ(::link(QFile::encodeName(outside + "/victim.txt").constData(), QFile::encodeName(folder + "/hard.txt.update").constData()), 0);
    ASSERT_TRUE(QFile::link(outside + "/victim.txt", folder + "/soft.txt.update"));
    const QByteArray evil = nginx.Put("evil", "evil bytes");
    const QByteArray payload = "payload";
    bad.Put("p.bin", payload);
    // prep404 refuses the preparation request, so no fresh partial file is prepared.
    const QString url = PublishList({{"evil.txt", nginx.Url("evil"), evil, 10, "linkdir"},
                                     {"new.txt", nginx.Url("evil"), evil, 10, "linkdir\\made"},
                                     {"x.png", nginx.Url("evil"), evil, 10, "Skin\\inner"},
                                     {"dangling.txt", nginx.Url("evil"), evil, 10},
                                     {"hard.txt", bad.Url("prep404/p.bin"), Md5Hex(payload), payload.size()},
                                     {"soft.txt", bad.Url("prep404/p.bin"), Md5Hex(payload), payload.size()}});
    RunToEnd(Values(url, 1));
    ExpectUntouched();
    EXPECT_EQ(CountRequests("evil"), 0);
    EXPECT_EQ(Log(), kPathRefused.arg("evil.txt") + kPathRefused.arg("new.txt") + kPathRefused.arg("x.png") + kPathRefused.arg("dangling.txt"));
    EXPECT_EQ(ReadAll(folder + "/hard.txt"), payload);  // fetched into a fresh file of its own
    EXPECT_EQ(ReadAll(folder + "/soft.txt"), payload);
    EXPECT_EQ(Partials(), QStringList());
}

// Failed downloads end at once, are not fetched again and leave no partial file.
TEST_F(HostileTest, OverlongOrBrokenDownloadsFailWithoutLeftovers) {
    ASSERT_TRUE(nginx.Running());
    MisbehavingServer bad;
    const QByteArray body(360, 'b');
    bad.Put("f.bin", body);
    const struct {
        const char* prefix;
        const char* why;
    } cases[] = {{"endless", "sends without end and without a length"},
                 {"huge", "announces 2 GiB for a 360-byte entry"},
                 {"cut", "closes halfway"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        WriteAll(root.path() + "/update.log", "");
        RunToEnd(Values(PublishList({{"f.bin", bad.Url(QString(c.prefix) + "/f.bin"), Md5Hex(body), body.size()}}), 1));
        EXPECT_EQ(Log(), kFailed.arg("f.bin").arg(2));
        EXPECT_EQ(bad.Requests().filter(c.prefix).size(), 2);  // preparation and one download
        EXPECT_EQ(Partials(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(folder + "/f.bin"));
    }
    ExpectUntouched();
}

TEST_F(HostileTest, ListsBeyondTheirBoundFailLikeAnUnreachableList) {
    ASSERT_TRUE(nginx.Running());
    MisbehavingServer bad;
    const QByteArray padding(17 << 20, ' ');
    nginx.Put("big.xml", "<UpdateList><!--" + padding + "--></UpdateList>");
    bad.Put("list.xml", "<!-- endless --><UpdateList/>");
    int run = 0;
    for (const QString& url : {nginx.Url("big.xml"), bad.Url("endless/list.xml")}) {
        SCOPED_TRACE(url.toStdString());
        RunToEnd(Values(url, 0));
        EXPECT_EQ(dialog->StatusText(), QStringLiteral("连接服务器失败, 请选择其他服务器进行尝试："));
        EXPECT_EQ(UserSetting::ReadErrorCount(folder), ++run);
        EXPECT_TRUE(shell.restarted.isEmpty());
    }
    ExpectUntouched();
}

}  // namespace
