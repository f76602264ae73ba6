// Figures of the lobby and the HTML host, each beside a reference measured in
// the same run, against the reference servers:
//  - memory (PSS of the whole process tree, engine helpers included) with the
//    lobby showing the room list, against a bare QWebEngineView on the same page;
//  - time from the login reply to the loaded room list, against the bare view's load;
//  - one Write of a 200-byte fragment and 1,000 fragments in one burst, against one
//    script call per fragment.
// Every figure is measured in a child process of its own, so the engines never share memory.
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineView>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "lobby/views/html_view.h"
#include "lobby/views/lobby_view.h"
#include "lobby/views/web_engine_setup.h"
#include "platform/code_page.h"
#include "platform/files.h"
#include "tests/app/app_fixture.h"
#include "tests/app/devserver_process.h"

namespace zv {
namespace {

using testing::DevServer;

// Kilobytes of proportional set size of `pid` and all its descendants.
long TreePssKb(pid_t root) {
    std::map<pid_t, pid_t> parent;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t ppid;
        rest >> state >> ppid;
        parent[std::stoi(name)] = ppid;
    }
    long total = 0;
    for (const auto& [pid, ppid] : parent) {
        bool inTree = false;
        for (pid_t p = pid; p > 1 && !inTree; p = parent.count(p) ? parent[p] : 0) inTree = p == root;
        if (!inTree) continue;
        std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
        for (std::string key; rollup >> key;) {
            long kb;
            if (key == "Pss:" && rollup >> kb) total += kb;
        }
    }
    return total;
}

bool Spin(testing::AppFixture* app, const std::function<bool()>& done, int ms = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (app) app->loop.RunPending();
    }
    return done();
}

bool Settled(QWebEnginePage& page) {
    bool done = false, ready = false;
    page.runJavaScript("document.querySelectorAll('a[href^=\"tryroom://\"]').length > 0", [&](const QVariant& v) {
        ready = v.toBool();
        done = true;
    });
    Spin(nullptr, [&] { return done; });
    return ready;
}

// Waits for everything the page has queued so far.
void RoundTrip(QWebEnginePage& page) {
    bool done = false;
    page.runJavaScript("1", [&](const QVariant&) { done = true; });
    Spin(nullptr, [&] { return done; });
}

void Settle() { Spin(nullptr, [] { return false; }, 2000); }

// The lobby as the client shows it after a login.
struct LobbyFixture : testing::AppFixture {
    void TestBody() override {}
};

void RunLobby(const std::string& site, std::uint16_t picturePort) {
    LobbyFixture app;
    SkinResources skin;
    LoadSkinFiles(skin, std::getenv("ZV_PROGRAM_DIR"), "Skin");
    app.app->config.roomlist_page = Utf8ToWide(site);
    app.app->headImages.SetHeadImageDirectory(std::filesystem::path(std::getenv("ZV_PROGRAM_DIR")) / "imageheader");
    app.app->currentUser.userId = 10001;
    app.app->currentUser.level = 1;
    app.app->currentUser.nicknameWide = u"星河漫步";
    std::strcpy(app.app->currentUser.loginPassword.data(), "zorvik123");
    app.app->pictures.CreateCacheFolders(app.dir.path());
    app.app->pictures.SetServer("127.0.0.1", picturePort);
    app.app->mainFrm->Create();
    LobbyView view(app.app->mainFrm->lobby(), app.loop, skin, {}, nullptr);
    view.resize(1024, 736);
    view.show();
    QElapsedTimer timer;
    timer.start();
    app.app->startPictureClient({"127.0.0.1", picturePort});  // as the login reply does
    app.app->mainFrm->ShowAfterLogin();
    Spin(&app, [&] { return app.app->mainFrm->lobby().State().webViewVisible; });
    Spin(&app, [&] { return Settled(*view.webView().page()); });
    const qint64 ms = timer.elapsed();
    Settle();
    std::printf("%lld %ld\n", ms, TreePssKb(::getpid()));
}

void RunBare(const std::string& site) {
    QWebEngineView view;
    view.resize(1024, 736);
    view.show();
    QElapsedTimer timer;
    timer.start();
    view.setUrl(QUrl(QString::fromStdString(site)));
    Spin(nullptr, [&] { return Settled(*view.page()); });
    const qint64 ms = timer.elapsed();
    Settle();
    std::printf("%lld %ld\n", ms, TreePssKb(::getpid()));
}

// Microseconds for `fragments` fragments of 200 bytes: through the host
// (batched) or as one script call each (the reference).
void RunWrites(int fragments, bool batched) {
    TestLoop loop;
    CHTMLWnd host(loop, 1300);
    HtmlView view(host, nullptr);
    view.resize(600, 400);
    view.show();
    host.Create(&view);
    Spin(nullptr, [&] {
        loop.RunPending();
        return host.ready();
    });
    const std::string fragment = "<p><b>用户</b> 说：" + std::string(200 - 28, 'x') + "</p>";
    const std::string script = "zvWrite(" + JsString(fragment) + ",1)";
    long best = -1;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < fragments; ++i) {
            if (batched) host.Write(fragment);
            else view.RunScript(script);
        }
        loop.Advance(CHTMLWnd::kFlushMs);  // the host's period is virtual time here
        loop.RunPending();
        RoundTrip(*view.page());
        const long us = long(timer.nsecsElapsed() / 1000);
        if (best < 0 || us < best) best = us;
        host.Clear();
    }
    std::printf("%ld\n", best);
}

// Runs this program again in `mode` and returns what it printed.
std::string Child(const char* self, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::vector<char*> argv{const_cast<char*>(self)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(self, argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text;
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    using namespace zv;
    const std::string mode = argc > 2 && std::strncmp(argv[1], "--child=", 8) == 0 ? argv[1] + 8 : "";
    if (!mode.empty()) {
        PrepareWebEngine();
        QApplication app(argc, argv);
        if (mode == "bare") RunBare(argv[2]);
        if (mode == "writes") RunWrites(std::atoi(argv[2]), std::strcmp(argv[3], "batched") == 0);
        if (mode == "lobby") RunLobby(argv[2], std::uint16_t(std::atoi(argv[3])));
        return 0;
    }
    // The children and the reference servers find the sources and the program directory here.
    ::setenv("ZV_SOURCE_DIR", ZV_SOURCE_DIR, 0);
    ::setenv("ZV_PROGRAM_DIR", ZV_PROGRAM_DIR, 0);
    DevServer server;
    const std::string query = "dXNlcmlkPTEwMDAxJnVzZXJwYXNzd29yZD16b3J2aWsxMjM=";  // userid=10001&userpassword=zorvik123
    const std::string site = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/roomlist.html";
    long lobbyMs = 0, lobbyKb = 0, bareMs = 0, bareKb = 0;
    std::sscanf(Child(argv[0], {"--child=lobby", site, std::to_string(server.picturePort())}).c_str(), "%ld %ld", &lobbyMs, &lobbyKb);
    std::sscanf(Child(argv[0], {"--child=bare", site + "?" + query}).c_str(), "%ld %ld", &bareMs, &bareKb);
    std::printf("lobby memory (PSS, process tree): %ld KiB; bare QWebEngineView on the same page: %ld KiB; ratio %.2fx\n",
                lobbyKb, bareKb, bareKb ? double(lobbyKb) / double(bareKb) : 0.0);
    std::printf("login reply to room list shown: %ld ms; bare view's load of the page: %ld ms; ratio %.2fx\n", lobbyMs,
                bareMs, bareMs ? double(lobbyMs) / double(bareMs) : 0.0);
    for (int fragments : {1, 1000}) {
        const long batched = std::atol(Child(argv[0], {"--child=writes", std::to_string(fragments), "batched"}).c_str());
        const long direct = std::atol(Child(argv[0], {"--child=writes", std::to_string(fragments), "direct"}).c_str());
        std::printf("Write of %d x 200-byte fragment%s: %ld us; one script call each: %ld us; ratio %.2fx\n", fragments,
                    fragments > 1 ? "s in one burst" : "", batched, direct, direct ? double(batched) / double(direct) : 0.0);
    }
    return 0;
}
