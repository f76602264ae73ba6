// The login window against a hostile login server of the test's own: floods
// of replies, a refusal and a result on one connection, and a reset right
// behind the result. One reply per attempt is acted on, then the connection
// closes.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/login_protocol.h"
#include "app_fixture.h"
#include "net/client_check.h"
#include "platform/code_page.h"

namespace zv::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kNewerVersion[4] = {0, 0, 1, 39};  // update level 19: the login goes on
constexpr std::uint8_t kSameVersion[4] = {0, 0, 1, 20};

template <class Record>
Bytes Reply(std::uint8_t type, const Record& record) {
    Bytes packet(kPacketHeaderSize + sizeof record);
    BeginPacket(packet.data(), packet.size(), type, 0);
    std::memcpy(packet.data() + kPacketHeaderSize, &record, sizeof record);
    return packet;
}

Bytes Refusal(const std::string& text) {
    LoginError error{};
    std::memcpy(error.message, text.data(), std::min(text.size(), sizeof error.message));
    return Reply(kLoginErrorType, error);
}

Bytes Result(std::uint32_t userId, const std::uint8_t (&version)[4]) {
    LoginResult result{};
    result.userId = userId;
    result.level = 1;
    std::memcpy(result.clientVersion, version, 4);
    std::memcpy(result.nickname, "nick", 4);
    return Reply(kLoginResultType, result);
}

Bytes Repeat(const Bytes& packet, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), packet.begin(), packet.end());
    return out;
}

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Takes one connection, reads the login exchange, answers with `replies` in
// one burst, then waits (at most 2 s) for the client to hang up, or, told to
// reset, waits for Go(), answers and resets at once.
class HostileLoginServer {
public:
    HostileLoginServer(Bytes replies, bool resetAfter)
        : replies_(std::move(replies)), reset_(resetAfter), thread_([this] { Serve(); }) {}
    ~HostileLoginServer() { thread_.join(); }

    std::uint16_t port() const { return listener_.port(); }
    bool requestsRead() const { return requestsRead_; }
    void Go() { go_ = true; }
    bool finished() const { return finished_; }
    bool clientHungUp() const { return hungUp_; }

private:
    void Serve() {
        const int fd = listener_.Accept(5000);
        std::uint8_t requests[sizeof(LoginClientCheck) + sizeof(LoginRequest)];
        if (fd >= 0 && ::recv(fd, requests, sizeof requests, MSG_WAITALL) == ssize_t(sizeof requests)) {
            requestsRead_ = true;
            while (reset_ && !go_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // The client may hang up part way: the rest of the burst is lost.
            ::send(fd, replies_.data(), replies_.size(), MSG_NOSIGNAL);
            if (reset_) {
                linger hard{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            } else {
                hungUp_ = WaitForHangUp(fd);
            }
        }
        if (fd >= 0) ::close(fd);
        finished_ = true;
    }
    static bool WaitForHangUp(int fd) {
        char sink[4096];
        for (pollfd p{fd, POLLIN, 0}; ::poll(&p, 1, 2000) > 0;)
            if (::recv(fd, sink, sizeof sink, 0) <= 0) return true;
        return false;
    }

    Listener listener_;
    Bytes replies_;
    bool reset_;
    std::atomic<bool> requestsRead_{false};
    std::atomic<bool> go_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> hungUp_{false};
    std::thread thread_;
};

struct HostileLogin : AppFixture {
    std::unique_ptr<HostileLoginServer> server;

    void Answer(Bytes replies, bool resetAfter = false) {
        server = std::make_unique<HostileLoginServer>(std::move(replies), resetAfter);
        AllServers(server->port());
        Start();
        TypeAccount(u"10001", u"pw");
        Command(IDC_LOGIN_LOGIN);
        if (resetAfter) {
            // The reply and the reset both wait at the client before it looks.
            ASSERT_TRUE(loop.RunUntil([&] { return server->requestsRead(); }));
            server->Go();
            while (!server->finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Everything the server sent is read (or dropped) before the test looks.
        ASSERT_TRUE(loop.RunUntil([&] { return server->finished(); }, 10000));
        loop.PollSockets(20);
    }
    std::filesystem::path startsFile() const { return dir.path() / "update.starts"; }
    void InstallCountingUpdater() {
        const auto path = dir.path() / "update";
        std::ofstream(path) << "#!/bin/sh\necho started >> \"$(dirname \"$0\")/update.starts\"\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // Updater starts seen once the first has written its line and the others had time to.
    int UpdaterStarts() {
        for (int i = 0; i < 500 && !std::filesystem::exists(startsFile()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ifstream in(startsFile());
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }
};

TEST_F(HostileLogin, FloodOfRefusalsShowsOneBoxAndHangsUp) {
    Answer(Repeat(Refusal(ToCodePage(u"帐号或密码错误")), 3000));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"帐号或密码错误");
    EXPECT_EQ(loginState().status, u"当前状态：登录失败！");
    EXPECT_TRUE(loginState().fieldsShown);
    EXPECT_TRUE(server->clientHungUp());
    EXPECT_FALSE(app->loginSocket.IsOpen());
}

TEST_F(HostileLogin, RepeatedResultsStartTheUpdaterOnce) {
    InstallCountingUpdater();
    Answer(Repeat(Result(10001, kNewerVersion), 50));
    EXPECT_EQ(UpdaterStarts(), 1);
    EXPECT_TRUE(app->mainFrm->State().visible);
    EXPECT_TRUE(server->clientHungUp());
}

TEST_F(HostileLogin, RefusalThenResultLeavesOnlyTheRefusal) {
    Answer(Join(Refusal("no"), Result(10001, kSameVersion)));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"no");
    EXPECT_FALSE(app->loggedIn);
    EXPECT_FALSE(app->mainFrm->State().visible);
    EXPECT_TRUE(loginState().fieldsShown);
}

TEST_F(HostileLogin, ResultThenRefusalLogsInWithoutABox) {
    Answer(Join(Result(10001, kSameVersion), Refusal("no")));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(app->loggedIn);
    EXPECT_TRUE(app->mainFrm->State().visible);
    EXPECT_FALSE(loginState().visible);
}

TEST_F(HostileLogin, ResultFollowedByAResetStillLogsIn) {
    Answer(Result(10001, kSameVersion), true);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_TRUE(app->loggedIn);
    EXPECT_EQ(app->currentUser.userId, 10001u);
    EXPECT_EQ(loginState().status, u"当前状态：登陆成功, 正在进入...");
    EXPECT_TRUE(app->mainFrm->State().visible);
}

}  // namespace
}  // namespace zv::testing
