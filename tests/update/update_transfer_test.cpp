// One transfer against real servers: the request pair of a file download,
// chunked progress, result codes, 206 lists and cancellation.
#include "inet_file.h"
#include "test_servers.h"
#include "test_support.h"
#include "transfer_event.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The owner window of a transfer: records its posted messages.
class Owner : public QObject {
public:
    QList<uint32_t> progress;
    std::optional<uint32_t> done;
    bool event(QEvent* e) override {
        if (e->type() != TransferEvent::Kind())
            return QObject::event(e);
        const auto& m = static_cast<TransferEvent&>(*e);
        if (m.message == UM_TRANSFER_PROGRESS)
            progress << m.wParam;
        else
            done = m.wParam;
        return true;
    }
};

class TransferTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }

    std::unique_ptr<CInetFile> Transfer(int kind, const QString& url, const QString& localPath) {
        auto t = std::make_unique<CInetFile>(kind);
        t->url = url;
        t->localPath = localPath;
        t->ownerWindow = &owner;
        t->updaterFolder = dir.path();
        return t;
    }
    // Runs the transfer to its completion; returns the result code.
    int Run(CInetFile& t, int timeoutMs = 20000) {
        owner.done.reset();
        EXPECT_TRUE(t.Start());
        EXPECT_TRUE(PumpUntil([&] { return owner.done.has_value(); }, timeoutMs));
        EXPECT_EQ(*owner.done >> 16, uint32_t(t.kind));
        return int(*owner.done & 0xFFFF);
    }

    QTemporaryDir dir;
    Owner owner;
};

TEST_F(TransferTest, FileIsFetchedWithAPlainGetThenARangeFromZeroToTheContentLength) {
    NginxServer nginx;
    ASSERT_TRUE(nginx.Running()) << nginx.ErrorLog().toStdString();
    QByteArray body(5000, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7);
    nginx.Put("files/a.bin", body);
    const QString local = dir.path() + "/sub/dir/a.bin";
    WriteAll(local + ".update", "stale partial data");  // every attempt starts from nothing

    auto t = Transfer(CInetFile::File, nginx.Url("files/a.bin"), local);
    ASSERT_EQ(Run(*t), CInetFile::Ok);
    EXPECT_EQ(ReadAll(local + ".update"), body);
    EXPECT_EQ(t->contentLength, 5000);
    EXPECT_EQ(t->bytesDone, 5000);
    EXPECT_EQ(t->bytesExpected, 5000);
    EXPECT_EQ(t->attempts, 1);
    // Preparation reports the bytes present (0), then the bytes written since the last report.
    EXPECT_EQ(owner.progress, QList<uint32_t>({0, 5000}));
    EXPECT_EQ(nginx.Requests(), QStringList({"GET /files/a.bin HTTP/1.1|-|200|AutoUpdate_Quarn|*/*",
                                              "GET /files/a.bin HTTP/1.1|bytes=0-5000|206|AutoUpdate_Quarn|*/*"}));
}

// An empty listed file asks for "bytes=0-0", a range it does not have.
TEST_F(TransferTest, EmptyFileCompletes) {
    NginxServer nginx;
    ASSERT_TRUE(nginx.Running()) << nginx.ErrorLog().toStdString();
    nginx.Put("files/empty.txt", QByteArray());
    const QString local = dir.path() + "/empty.txt";
    auto t = Transfer(CInetFile::File, nginx.Url("files/empty.txt"), local);
    ASSERT_EQ(Run(*t), CInetFile::Ok);
    EXPECT_TRUE(QFileInfo::exists(local + ".update"));
    EXPECT_EQ(ReadAll(local + ".update"), QByteArray());
    EXPECT_EQ(nginx.Requests().value(1).toStdString(), "GET /files/empty.txt HTTP/1.1|bytes=0-0|200|AutoUpdate_Quarn|*/*");
}

TEST_F(TransferTest, ResultCodesAndTexts) {
    NginxServer nginx;
    ASSERT_TRUE(nginx.Running());
    const QString list = dir.path() + "/list.tmp";
    WriteAll(list, "");
    const QString connectText = QStringLiteral("连接服务器失败, 请选择其他服务器进行尝试");
    const struct {
        QString url;
        QString target;
        int code;
        QString text;
    } cases[] = {
        {"ftp://127.0.0.1/x.xml", list, CInetFile::BadUrl, QStringLiteral("URL解析错误, 请选择其他服务器进行尝试")},
        {"no address at all", list, CInetFile::BadUrl, QStringLiteral("URL解析错误, 请选择其他服务器进行尝试")},
        {QStringLiteral("http://127.0.0.1:%1/x.xml").arg(UnusedPort()), list, CInetFile::HttpFailed, connectText},
        // https is spoken too: nothing listens, so the HTTP layer fails, not the address check.
        {QStringLiteral("https://127.0.0.1:%1/x.xml").arg(UnusedPort()), list, CInetFile::HttpFailed, connectText},
        {nginx.Url("missing.xml"), list, CInetFile::BadStatus, QStringLiteral("取得服务器文件失败, 请选择其他服务器进行尝试")},
        {nginx.Url("list.xml"), dir.path() + "/never-created.tmp", CInetFile::LocalFileFailed, QStringLiteral("创建本地文件失败")},
    };
    nginx.Put("list.xml", "<R/>");
    for (const auto& c : cases) {
        auto t = Transfer(CInetFile::List, c.url, c.target);
        EXPECT_EQ(Run(*t), c.code) << c.url.toStdString();
        EXPECT_EQ(t->errorText, c.text) << c.url.toStdString();
    }
}

TEST_F(TransferTest, ListAnsweredWith206IsAccepted) {
    MisbehavingServer bad;
    bad.Put("list.xml", "<UpdateList/>");
    const QString target = dir.path() + "/Xml123";
    WriteAll(target, "");
    auto t = Transfer(CInetFile::List, bad.Url("206/list.xml"), target);
    EXPECT_EQ(Run(*t), CInetFile::Ok);
    EXPECT_EQ(ReadAll(target), "<UpdateList/>");
    EXPECT_EQ(bad.Requests(), QStringList{"/206/list.xml|"});  // the list has no preparation and no range
}

// A refused preparation prepares no partial file; the ranged request still
// runs, into a fresh file of its own, never into one found lying there.
TEST_F(TransferTest, FailedPreparationIsStillFollowedByTheRangedRequest) {
    MisbehavingServer bad;
    bad.Put("f.bin", "payload");
    const QString local = dir.path() + "/f.bin";
    WriteAll(local + ".update", "stale partial data");
    auto t = Transfer(CInetFile::File, bad.Url("prep404/f.bin"), local);
    EXPECT_EQ(Run(*t), CInetFile::Ok);
    EXPECT_EQ(ReadAll(local + ".update"), "payload");
    EXPECT_EQ(bad.Requests(), QStringList({"/prep404/f.bin|", "/prep404/f.bin|bytes=0-0"}));

    NginxServer nginx;
    ASSERT_TRUE(nginx.Running());
    auto missing = Transfer(CInetFile::File, nginx.Url("gone.bin"), dir.path() + "/gone.bin");
    EXPECT_EQ(Run(*missing), CInetFile::BadStatus);
    EXPECT_EQ(nginx.Requests(), QStringList({"GET /gone.bin HTTP/1.1|-|404|AutoUpdate_Quarn|*/*",
                                              "GET /gone.bin HTTP/1.1|bytes=0-0|404|AutoUpdate_Quarn|*/*"}));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/gone.bin.update"));  // a failed download leaves nothing
}

// The owner repaints once per tick: progress of a large file comes in a few
// messages whose sum is the file's size, not in one message per chunk.
TEST_F(TransferTest, ProgressIsToldAtMostOncePerTick) {
    NginxServer nginx;
    ASSERT_TRUE(nginx.Running());
    const int size = 32 << 20;
    nginx.Put("big.bin", QByteArray(size, 'z'));
    auto t = Transfer(CInetFile::File, nginx.Url("big.bin"), dir.path() + "/big.bin");
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(Run(*t), CInetFile::Ok);
    const qint64 ticks = clock.elapsed() / 100;
    uint64_t sum = 0;
    for (uint32_t n : owner.progress)
        sum += n;
    EXPECT_EQ(sum, uint64_t(size));
    EXPECT_LE(owner.progress.size(), 1 + ticks + 2);
}

// 1 byte per 50 ms keeps any connection open; below the floor the transfer
// fails like a broken connection (the floor's window is cut from 60 s to 1 s).
TEST_F(TransferTest, ATricklingServerFailsBelowTheSpeedFloor) {
    MisbehavingServer bad;
    bad.Put("t.bin", QByteArray(100000, 't'));
    auto t = Transfer(CInetFile::File, bad.Url("trickle/t.bin"), dir.path() + "/t.bin");
    t->lowSpeedSeconds = 1;
    EXPECT_EQ(Run(*t, 8000), CInetFile::HttpFailed);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/t.bin.update"));
}

TEST_F(TransferTest, DestroyingARunningTransferCancelsItPromptly) {
    MisbehavingServer bad;
    bad.Put("f.bin", "data that never fully arrives");
    auto t = Transfer(CInetFile::List, bad.Url("stall/f.bin"), dir.path() + "/f.tmp");
    WriteAll(dir.path() + "/f.tmp", "");
    ASSERT_TRUE(t->Start());
    ASSERT_TRUE(PumpUntil([&] { return !bad.Requests().isEmpty(); }));
    QElapsedTimer clock;
    clock.start();
    t.reset();
    EXPECT_LT(clock.elapsed(), 3000);
}

}  // namespace
