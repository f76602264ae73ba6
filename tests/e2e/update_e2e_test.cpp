// The whole update path as a user meets it: the real login code logs in to the
// reference login server, which reports a newer client; the client starts the
// real `update` from its own folder, which fetches the published file from the
// reference site and installs it. Compulsory: the client ends, the updater
// ends any running client and starts it again with "Ok". Silent: the client
// goes on to the main frame and its running copy is left alone.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "reference_site.h"

namespace zv::testing {
namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls `done` every 10 ms for at most `ms` of real time.
bool WaitFor(const std::function<bool()>& done, int ms = 30000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Whether any process runs the executable at `path`.
bool Running(const fs::path& path) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code unreadable;  // other users' processes, or gone meanwhile
        if (fs::read_symlink(it->path() / "exe", unreadable) == path) return true;
    }
    return false;
}

struct UpdateE2E : AppFixture {
    // The updater ends only the clients of its own folder; a client name of this
    // process's own also keeps the test's process checks clear of other runs.
    const std::string clientName = "zorvik-" + std::to_string(::getpid());
    const fs::path program = fs::canonical(dir.path());
    std::unique_ptr<ReferenceSite> site;
    pid_t client = -1;

    ~UpdateE2E() override {
        if (client > 0 && ::kill(client, SIGKILL) == 0) ::waitpid(client, nullptr, 0);
        // Nothing of the updater may outlive the folder it works in.
        EXPECT_TRUE(WaitFor([&] { return !Running(program / "update"); }));
    }

    // The reference servers report `version` and publish one new file; the
    // program folder holds the updater and the client's stand-in, which runs.
    void Serve(const std::string& version, const std::string& notes) {
        site = std::make_unique<ReferenceSite>(version);
        ASSERT_TRUE(site->Ready());
        ASSERT_TRUE(site->Publish({{"data/update_notes.txt", notes}}));
        fs::copy_file(std::getenv("ZV_UPDATE_EXE"), program / "update");
        fs::copy_file(std::getenv("ZV_FAKE_CLIENT"), program / clientName);
        SetProgramPaths(app->config, program / clientName);
        app->config.update_auto = site->Url("update/auto.xml");
        app->config.update_manual = site->Url("update/manual.html");
        AllServers(site->loginPort());
        StartClient();
        Start();
    }
    void StartClient() {
        const std::string path = (program / clientName).string();
        client = ::fork();
        if (client == 0) {
            ::execl(path.c_str(), path.c_str(), "stay", nullptr);
            ::_exit(127);
        }
        ASSERT_TRUE(WaitFor([&] { return Read(program / "started.txt") == "stay\n"; }, 10000));
    }
    // Runs the client's loop on real sockets until the login goes on or ends the client.
    bool LoginEnds() {
        return loop.RunUntil([&] { return app->quitRequested || !login().loggingIn(); }, 10000);
    }
    std::string Started() const { return Read(program / "started.txt"); }
    std::string Notes() const { return Read(program / "data" / "update_notes.txt"); }
};

// local 0.0.1.20 is 1.20 once "0." goes; 1.45 makes level 25.
TEST_F(UpdateE2E, CompulsoryUpdateEndsTheClientInstallsAndRestartsItWithOk) {
    Serve("0.0.1.45", "强制更新说明");
    Command(IDC_LOGIN_GUEST);
    ASSERT_TRUE(LoginEnds());
    ASSERT_TRUE(app->quitRequested);
    EXPECT_EQ(app->exitCode, 0);
    EXPECT_FALSE(app->mainFrm && app->mainFrm->State().visible);
    EXPECT_TRUE(dialogs.shown.empty());

    ASSERT_TRUE(WaitFor([&] { return Started() == "stay\nOk\n"; })) << Started();
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return ::waitpid(client, &status, WNOHANG) == client; }, 5000));
    client = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(Notes(), "强制更新说明");
}

// 1.25 against 1.20: level 5, below the compulsory 20.
TEST_F(UpdateE2E, SilentUpdateInstallsWhileTheClientCarriesOn) {
    Serve("0.0.1.25", "静默更新说明");
    TypeAccount(u"10001", u"zorvik123");
    Command(IDC_LOGIN_LOGIN);
    ASSERT_TRUE(LoginEnds());
    ASSERT_FALSE(app->quitRequested);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(app->currentUser.userId, 10001u);
    EXPECT_TRUE(app->mainFrm->State().visible);

    ASSERT_TRUE(WaitFor([&] { return Notes() == "静默更新说明"; }));
    ASSERT_TRUE(WaitFor([&] { return !Running(program / "update"); }));
    // A kill or restart would show within moments of the updater's end.
    EXPECT_FALSE(WaitFor([&] { return ::waitpid(client, nullptr, WNOHANG) != 0 || Started() != "stay\n"; }, 200))
        << Started();
}

}  // namespace
}  // namespace zv::testing
