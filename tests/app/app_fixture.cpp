/*
 * Builds each test's world: a fresh temporary program directory, an AppContext driven by the test
 * loop with scripted dialogs, and login servers aimed at the fixture's own listener. Helpers write
 * saved accounts and per-account network settings to disk before Start creates the windows.
 * ReplyOk and ReplyError hand the login window a result by posting it with its release function
 * and then draining the loop, so the window has reacted before the call returns. Teardown destroys
 * the context first and then drains the loop.
 */
#include "app_fixture.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/login_svr_client_handler.h"
#include "config/user/user_files.h"

namespace zv::testing {

TempDir::TempDir() {
    // The static atomic counter gives each TempDir in a process its own name, even across threads,
    // and the pid keeps concurrent test processes apart.
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zv-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clearing first removes a folder left by an earlier process that had the same pid, so the
    // directory always starts empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

void SetServer(ServerAddress& entry, std::uint16_t port) {
    std::strcpy(entry.host, "127.0.0.1");
    entry.port = port;
}

AppFixture::AppFixture() {
    std::filesystem::create_directories(dir.path() / "data");
    app = std::make_unique<AppContext>(loop, dialogs);
    SetProgramPaths(app->config, dir.path() / "zorvik");
    app->config.localversion = u"0.0.1.20";
    app->config.clientnameBytes = "Zorvik";
    app->config.update_auto = "http://127.0.0.1/auto.xml";
    app->config.update_manual = "http://127.0.0.1/manual.xml";
    app->config.getpwd_page = u"http://127.0.0.1/getpwd.html";
    app->autoLoginLockPath = dir.path() / "first-sem.lock";
    // Every login server starts at the fixture's own listener, so nothing reaches another server
    // unless a test calls AllServers with a different port.
    AllServers(silent.port());
}

AppFixture::~AppFixture() {
    // The context is destroyed explicitly and the loop is drained afterwards, so work posted
    // during destruction runs inside the test instead of staying queued.
    app.reset();
    loop.RunPending();
}

void AppFixture::AllServers(std::uint16_t port) {
    for (auto& entry : app->config.loginServers) SetServer(entry, port);
}

void AppFixture::SaveAccount(std::uint32_t account, const std::string& password, std::uint32_t mode) {
    SavedLogin saved;
    saved.accountNumber = account;
    saved.SetPassword(password);
    saved.rememberMode = mode;
    app->data.savedAccounts.PutFront(saved);
    app->data.savedAccounts.Write(app->SavedAccountsPath());
}

void AppFixture::SaveNetMode(std::uint32_t account, int netmode) {
    UserEnv env;
    env.netmode = netmode;
    SaveUserFiles(app->config.programDirectory, account, env, kSaveUserEnv);
}

void AppFixture::Start() {
    app->CreateWindows();
    loop.RunPending();
}

void AppFixture::TypeAccount(const std::u16string& account, const std::u16string& password) {
    login().OnAccountEdited(account);
    login().OnPasswordEdited(password);
}

void AppFixture::ReplyOk(std::uint32_t userId, std::uint32_t level, const std::uint8_t (&version)[4]) {
    // The result is heap-allocated, and FreeLoginResult goes with the post as the function that
    // releases it.
    auto* result = new LoginResult{};
    result->userId = userId;
    result->level = level;
    std::memcpy(result->clientVersion, version, 4);
    std::memcpy(result->nickname, "nick", 4);
    loop.Post(login().Window(), UM_LOGIN_OK, 0, reinterpret_cast<LParam>(result), FreeLoginResult);
    loop.RunPending();
}

void AppFixture::ReplyError(const std::string& message) {
    auto* error = new LoginError{};
    // The copy stops at the buffer's size, so a longer message is cut off, and the rest of the
    // value-initialised buffer stays zero.
    std::memcpy(error->message, message.data(), std::min(message.size(), sizeof error->message));
    loop.Post(login().Window(), UM_LOGIN_FAILED, 0, reinterpret_cast<LParam>(error), FreeLoginError);
    loop.RunPending();
}

// Returns the saved-accounts file as raw bytes, or an empty string when the file cannot be opened.
std::string AppFixture::MusicPak() const {
    std::ifstream in(app->SavedAccountsPath(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zv::testing
