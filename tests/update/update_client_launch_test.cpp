// The two programs meet: the client's updater launch (its argument list,
// product name in the client's code page) starts the real `update`, which
// fetches from the reference site of devserver/ and restarts the client with
// "Ok" (compulsory) or leaves it running (silent).
#include "instance_lock.h"
#include "test_support.h"
#include "app/updater_launch.h"
#include "config/global_config.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr auto kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
const char kProductGbk[] = "Zorvik\xd3\xe9\xc0\xd6";  // "Zorvik娱乐" in code page 936

QByteArray ClientScript(const char* version) {
    return QByteArray("#!/bin/sh\necho \"") + version + " $*\" >> \"$(dirname \"$0\")/started.txt\"\n";
}

bool UpdaterRunning() {
    const int fd = ::open(QFile::encodeName(InstanceLock::PathFor(QStringLiteral("Zorvik娱乐"))).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0)
        ::close(fd);
    return held;
}

class ClientLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        const QString source = qEnvironmentVariable("ZV_SOURCE_DIR");
        // A private copy of the reference servers, so its update site can be written here.
        QDir().mkpath(site + "/config");
        for (const QString& name : QDir(source + "/devserver").entryList({"*.py"}, QDir::Files))
            QFile::copy(source + "/devserver/" + name, site + "/" + name);
        QFile::copy(source + "/devserver/config/accounts.txt", site + "/config/accounts.txt");
        // The room server reads the deployment's tables beside its folder.
        QFile::link(source + "/deploy", dir.path() + "/deploy");
        WriteAll(site + "/config/devserver.json", R"({"login_ports": [0], "http_port": 0, "version": "9.9.9.9"})");
        server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        server.start("python3", {site + "/run.py", "--config", site + "/config"});
        ASSERT_TRUE(server.waitForStarted());
        ASSERT_TRUE(PumpUntil([&] { return server.canReadLine(); }, 20000));
        const QByteArray ready = server.readLine();
        port = QJsonDocument::fromJson(ready.mid(ready.indexOf('{'))).object()["http"].toInt();
        ASSERT_NE(port, 0) << ready.constData();

        QDir().mkpath(program);
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("UPDATE_PROGRAM"), program + "/update"));
        QFile::setPermissions(program + "/update", kExecutable);
        config.clientnameBytes = kProductGbk;
        config.update_auto = Url("update/auto.xml").toStdString();
        config.update_manual = Url("update/manual.html").toStdString();
        config.programDirectory = program.toStdString();
        config.programFileName = "zorvik";
    }
    void TearDown() override {
        server.terminate();
        server.waitForFinished();
    }
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(path); }
    // Publishes `files` (relative path -> bytes) as the site's new version.
    void Publish(const QMap<QString, QByteArray>& files) {
        QDir(site + "/update_site").removeRecursively();
        for (auto it = files.begin(); it != files.end(); ++it)
            WriteAll(site + "/update_site/files/" + it.key(), it.value());
        const QString script = qEnvironmentVariable("ZV_SOURCE_DIR") + "/scripts/update_make_list.py";
        ASSERT_EQ(QProcess::execute("python3", {script, site + "/update_site/files", Url("update/files"), site + "/update_site/auto.xml"}), 0);
    }

    QTemporaryDir dir;
    QString site = dir.path() + "/devserver";
    QString program = dir.path() + "/program";
    QProcess server;
    int port = 0;
    zv::GlobalConfig config;
};

TEST_F(ClientLaunchTest, CompulsoryUpdateInstallsAndRestartsTheClientWithOk) {
    WriteAll(program + "/zorvik", ClientScript("v1"));
    QFile::setPermissions(program + "/zorvik", kExecutable);
    Publish({{"zorvik", ClientScript("v2")}, {"data/update_notes.txt", "本次更新说明"}});
    ASSERT_EQ(zv::StartUpdater(config, true), 0);
    ASSERT_TRUE(PumpUntil([&] { return ReadAll(program + "/started.txt").endsWith('\n'); }, 60000));
    EXPECT_EQ(ReadAll(program + "/started.txt"), "v2 Ok\n");
    EXPECT_EQ(ReadAll(program + "/data/update_notes.txt"), "本次更新说明");
}

TEST_F(ClientLaunchTest, SilentUpdateInstallsAndLeavesTheRunningClientAlone) {
    ASSERT_TRUE(QFile::copy("/bin/sleep", program + "/zorvik"));
    QFile::setPermissions(program + "/zorvik", kExecutable);
    QProcess client;
    client.start(program + "/zorvik", {"30"});
    ASSERT_TRUE(client.waitForStarted());
    Publish({{"data/update_notes.txt", "静默更新"}});
    ASSERT_EQ(zv::StartUpdater(config, false), 0);
    ASSERT_TRUE(PumpUntil([&] { return ReadAll(program + "/data/update_notes.txt") == "静默更新"; }, 60000));
    ASSERT_TRUE(PumpUntil([] { return !UpdaterRunning(); }, 30000));
    EXPECT_EQ(client.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(program + "/started.txt"));
    client.kill();
    client.waitForFinished();
}

}  // namespace
