// The real `update` program, copied into a scratch program folder, and the
// process helpers it uses: restart with "Ok", single instance, leftovers,
// terminating clients by name, files in use.
#include "client_processes.h"
#include "file_in_use.h"
#include "test_servers.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Owner read, write and execute only; set after each copy so the copied updater and the client
// scripts can be started.
constexpr auto kExecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// A shell script standing in for the client: each run appends its version and its arguments as one
// line to started.txt beside it, so ClientScript("v2") started with the single argument Ok leaves
// "v2 Ok".
QByteArray ClientScript(const char* version) {
    return QByteArray("#!/bin/sh\necho \"") + version + " $*\" >> \"$(dirname \"$0\")/started.txt\"\n";
}

// Each test gets a fresh scratch root whose app folder holds a copy of the program named by
// UPDATE_PROGRAM, so every run works in a folder of its own.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        // QFile::copy does not create the target folder, so app is made first.
        QDir().mkpath(app);
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("UPDATE_PROGRAM"), app + "/update"));
        QFile::setPermissions(app + "/update", kExecutable);
    }
    // The offscreen platform lets the program build its window without a display; the working
    // directory is the root rather than app, and its output goes to the test's console.
    void Start(QProcess& process, const QStringList& values) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(root.path());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(app + "/update", values);
        ASSERT_TRUE(process.waitForStarted());
    }

    QTemporaryDir root;
    // Built from root.path() during construction, so root must stay declared above it.
    QString app = root.path() + "/app";
};

TEST_F(ProgramTest, VisibleRunReplacesTheClientAndStartsTheNewOneWithOk) {
    NginxServer nginx;
    ASSERT_TRUE(nginx.Running());
    WriteAll(app + "/zorvik", ClientScript("v1"));
    QFile::setPermissions(app + "/zorvik", kExecutable);
    // A leftover file made of the client name, a number and .delete; the run removes it.
    WriteAll(app + "/zorvik1700000000.delete", "left from the last run");
    // A folder with the same suffix survives the run, unlike the file above.
    WriteAll(app + "/Skin.delete/old.png", "a folder the updater never made");
    const QByteArray v2 = ClientScript("v2");
    nginx.Put("ClientUpdate/UpdateList.xml", UpdateListXml({{"zorvik", nginx.Url("v2/zorvik"), nginx.Put("v2/zorvik", v2), v2.size()}}));

    QProcess update;
    // Arguments as these tests pass them: product name, list address, client executable name, then
    // an empty value and 1.
    Start(update, {QStringLiteral("端到端产品"), nginx.Url("ClientUpdate/UpdateList.xml"), "zorvik", "", "1"});
    ASSERT_TRUE(update.waitForFinished(30000));
    EXPECT_EQ(update.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(app + "/zorvik1700000000.delete"));
    EXPECT_TRUE(QFileInfo::exists(app + "/Skin.delete/old.png"));
    EXPECT_EQ(ReadAll(app + "/zorvik"), v2);
    // The restarted client runs apart from the updater, so it is polled for: first the file, then
    // a whole line, since the file can exist before echo has finished.
    ASSERT_TRUE(PumpUntil([&] { return QFileInfo::exists(app + "/started.txt"); }, 10000));
    PumpUntil([&] { return ReadAll(app + "/started.txt").endsWith('\n'); }, 2000);
    // Only the new version ran, and with the single argument Ok.
    EXPECT_EQ(ReadAll(app + "/started.txt"), "v2 Ok\n");
}

// The client of this installation and this user ends; the same program
// elsewhere, or run by another user, is none of this updater's business.
TEST_F(ProgramTest, OnlyThisInstallationsClientOfThisUserIsEnded) {
    NginxServer nginx;
    ASSERT_TRUE(nginx.Running());
    nginx.Put("list.xml", "<UpdateList/>");  // up to date: the clients are ended, then restarted
    const QString outside = root.path() + "/outside";
    // Two copies of sleep under the same client name: one in this installation's app folder, one
    // in a sibling folder.
    for (const QString& dir : {app, outside}) {
        QDir().mkpath(dir);
        ASSERT_TRUE(QFile::copy("/bin/sleep", dir + "/zorvik"));
        QFile::setPermissions(dir + "/zorvik", kExecutable | QFile::ExeOther | QFile::ReadOther);
    }
    QProcess mine, elsewhere, otherUser;
    for (auto [process, dir] : {std::pair{&mine, app}, std::pair{&elsewhere, outside}}) {
        process->start(dir + "/zorvik", {"30"});
        ASSERT_TRUE(process->waitForStarted());
    }
    // Starting a process as another user needs root; without it that case is skipped and only the
    // folder check runs.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        // User 65534 must be able to pass through root and app to run the copy there.
        QFile::setPermissions(root.path(), kExecutable | QFile::ReadOther | QFile::ExeOther);
        QFile::setPermissions(app, kExecutable | QFile::ReadOther | QFile::ExeOther);
        otherUser.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", app + "/zorvik", "30"});
        ASSERT_TRUE(otherUser.waitForStarted());
        const QString exe = QStringLiteral("/proc/%1/exe").arg(otherUser.processId());
        // Waits until setpriv has replaced itself with the copy, which the exe link under /proc
        // then names.
        ASSERT_TRUE(PumpUntil([&] { return QFile::symLinkTarget(exe) == app + "/zorvik"; }, 5000));
    }
    QProcess update;
    Start(update, {QStringLiteral("进程产品"), nginx.Url("list.xml"), "zorvik", "", "1"});
    ASSERT_TRUE(update.waitForFinished(30000));
    // Only mine ends; the other two are still alive 300 ms later.
    EXPECT_TRUE(mine.waitForFinished(5000));
    EXPECT_FALSE(elsewhere.waitForFinished(300));
    if (asRoot)
        EXPECT_FALSE(otherUser.waitForFinished(300));
    for (QProcess* p : {&elsewhere, &otherUser}) {
        p->kill();
        p->waitForFinished();
    }
}

TEST_F(ProgramTest, SecondUpdaterOfTheSameProductEndsAtOnce) {
    MisbehavingServer stalling;
    stalling.Put("list.xml", "<UpdateList/>");
    const QStringList values{QStringLiteral("单实例产品"), stalling.Url("stall/list.xml"), "zorvik", "", "1"};
    QProcess first;
    Start(first, values);
    // Waiting for the first request makes sure the first updater is already fetching, held by the
    // stall path, before the second starts.
    ASSERT_TRUE(PumpUntil([&] { return !stalling.Requests().isEmpty(); }));
    QProcess second;
    Start(second, values);
    EXPECT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(stalling.Requests().size(), 1);  // the second never fetched anything
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

TEST_F(ProgramTest, WithoutAListAddressTheUpdaterEndsAtOnce) {
    QProcess update;
    Start(update, {QStringLiteral("空地址"), "", "zorvik", "", "1"});
    EXPECT_TRUE(update.waitForFinished(10000));
    EXPECT_EQ(update.exitCode(), 0);
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    // A copy of sleep(1) under `name`, running.
    void RunAs(QProcess& process, const QString& name) {
        // Each name gets its own copy of sleep in the fixture folder, running 30 seconds, so the
        // test controls the executable's name and path.
        const QString path = dir.path() + "/" + name;
        ASSERT_TRUE(QFile::copy("/bin/sleep", path));
        QFile::setPermissions(path, kExecutable);
        process.start(path, {"30"});
        ASSERT_TRUE(process.waitForStarted());
    }
    QTemporaryDir dir;
};

// TerminateClients returns how many processes it ended: the running ZorVik matches only the
// lower-cased zorvik, and a prefix such as zorvi matches nothing.
TEST_F(ProcessTest, ClientsAreTerminatedByLowerCasedExecutableName) {
    QProcess client;
    RunAs(client, "ZorVik");
    EXPECT_EQ(ClientProcesses::TerminateClients(dir.path(), "ZorVik"), 0);  // capitals in the wanted name never match
    EXPECT_EQ(ClientProcesses::TerminateClients(dir.path(), "zorvi"), 0);
    EXPECT_EQ(client.state(), QProcess::Running);
    EXPECT_EQ(ClientProcesses::TerminateClients(dir.path(), "zorvik"), 1);
    EXPECT_TRUE(client.waitForFinished(5000));
}

TEST_F(ProcessTest, AClientWhoseExecutableWasReplacedOrMovedAsideIsStillFound) {
    QProcess replaced, movedAside;
    RunAs(replaced, "zorvik");
    // The first process keeps running from a removed file; a second copy takes its place and is
    // then renamed to a .delete name, and both still count.
    ASSERT_TRUE(QFile::remove(dir.path() + "/zorvik"));
    RunAs(movedAside, "zorvik");
    ASSERT_TRUE(QFile::rename(dir.path() + "/zorvik", dir.path() + "/zorvik1700000000.delete"));
    EXPECT_EQ(ClientProcesses::TerminateClients(dir.path(), "zorvik"), 2);
    EXPECT_TRUE(replaced.waitForFinished(5000));
    EXPECT_TRUE(movedAside.waitForFinished(5000));
}

TEST_F(ProcessTest, FilesOpenMappedOrRunningAreInUse) {
    WriteAll(dir.path() + "/data.bin", "x");
    EXPECT_FALSE(FileInUse(dir.path() + "/data.bin"));
    {
        QFile open(dir.path() + "/data.bin");
        ASSERT_TRUE(open.open(QIODevice::ReadOnly));
        EXPECT_TRUE(FileInUse(dir.path() + "/data.bin"));
    }
    EXPECT_FALSE(FileInUse(dir.path() + "/data.bin"));
    EXPECT_FALSE(FileInUse(dir.path() + "/missing.bin"));
    QProcess running;
    RunAs(running, "tool");
    EXPECT_TRUE(FileInUse(dir.path() + "/tool"));
    running.kill();
    running.waitForFinished();
}

}  // namespace
