// Guest login time, from pressing 游客登陆 to the main frame shown, on the Qt
// loop against the reference login server: with every login entry filled (the
// default deployment now) and, as the reference measured in the same run,
// with entries 3 and 4 empty (the former default), where a guest login first
// fails on both empty entries and waits the retry delay after each.
// Median of five logins each.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/qt_loop.h"
#include "tests/app/devserver_process.h"

namespace {

using namespace zv;

// Milliseconds of one guest login, or -1 when it did not end in the main frame.
double GuestLogin(QtLoop& loop, std::uint16_t port, int filledEntries) {
    zv::testing::TempDir dir;
    ScriptedDialogs dialogs;
    AppContext app(loop, dialogs);
    SetProgramPaths(app.config, dir.path() / "zorvik");
    app.config.localversion = u"1.0.0.1";
    app.autoLoginLockPath = dir.path() / "first-sem.lock";
    for (int i = 0; i < filledEntries; ++i) zv::testing::SetServer(app.config.loginServers[std::size_t(i)], port);
    app.CreateWindows();
    QElapsedTimer clock;
    clock.start();
    loop.Send(app.login->Window(), WM_COMMAND, IDC_LOGIN_GUEST, 0);
    while (!app.mainFrm->State().visible && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double ms = clock.nsecsElapsed() / 1e6;
    return app.mainFrm->State().visible ? ms : -1;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("ZV_SOURCE_DIR", ZV_SOURCE_DIR, 0);
    QApplication qt(argc, argv);
    zv::testing::DevServer server("normal", "1.0.0.1");
    if (!server.Ready()) {
        std::fprintf(stderr, "login_bench: the reference servers did not start\n");
        return 1;
    }
    QtLoop loop;
    std::vector<double> filled, former;
    for (int round = 0; round < 5; ++round) {
        filled.push_back(GuestLogin(loop, server.loginPort(), 4));
        former.push_back(GuestLogin(loop, server.loginPort(), 2));
    }
    const double now = Median(filled), before = Median(former);
    if (now < 0 || before < 0) {
        std::fprintf(stderr, "login_bench: a guest login did not reach the main frame\n");
        return 1;
    }
    std::printf("guest login, four login entries filled:  %8.1f ms (median of 5)\n", now);
    std::printf("guest login, entries 3 and 4 empty (ref): %8.1f ms (median of 5)\n", before);
    std::printf("ratio filled / reference: %.3f\n", now / before);
    return 0;
}
