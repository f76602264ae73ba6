#pragma once
// A program directory in a temporary folder, an AppContext on the
// deterministic loop with scripted dialogs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "app/app_context.h"
#include "app/login_messages.h"
#include "app/login_protocol.h"
#include "app/main_frm.h"
#include "app/window_messages.h"
#include "app/wnd_login.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "tests/support/loopback.h"

namespace zv::testing {

// A unique empty folder, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void SetServer(ServerAddress& entry, std::uint16_t port);

// A program directory with data/, and an AppContext over it.
struct AppFixture : ::testing::Test {
    TempDir dir;
    TestLoop loop;
    ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> app;
    Listener silent;

    AppFixture();
    ~AppFixture() override;
    // Every login server entry at `port`.
    void AllServers(std::uint16_t port);
    void SaveAccount(std::uint32_t account, const std::string& password, std::uint32_t mode);
    // Writes the account's userenv.conf with this network line.
    void SaveNetMode(std::uint32_t account, int netmode);
    // Creates the windows as start-up does.
    void Start();
    CWndLogin& login() { return *app->login; }
    const LoginWindowState& loginState() { return app->login->State(); }
    void Command(unsigned id) { loop.Send(login().Window(), WM_COMMAND, id, 0); }
    void TypeAccount(const std::u16string& account, const std::u16string& password);
    // Posts a reply as the handler does.
    void ReplyOk(std::uint32_t userId, std::uint32_t level, const std::uint8_t (&version)[4]);
    void ReplyError(const std::string& message);
    std::string MusicPak() const;
};

}  // namespace zv::testing
