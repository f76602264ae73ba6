// A chat flood of 1,000 lines a second (default 60 s) from the reference room
// server's load mode, taken in by a real room connection: into the room
// window's chat (the room view with its chat pane: sanitiser, templates,
// emotion pictures, the 200-fragment rule, writes coalesced per flush period),
// against the same lines written one script call each straight into a bare
// web view that keeps everything. Prints, side by side: lines the engine has
// taken per second, the longest stall of the GUI thread (and how much of it
// the thread only waited for a processor), and the memory of the process tree
// (the side's process and the engine's helpers) 10 s into the flood and at
// its end. Each side runs in a child process of its own, one after the other,
// so neither the engine's helpers nor the cores are shared. On a busy machine
// run it as `nice -n -19 bench_chat_flood [seconds]` (see OwnNiceSession).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/skin/skin_resources.h"
#include "lobby/views/web_engine_setup.h"
#include "platform/qt_loop.h"
#include "platform/code_page.h"
#include "room/room_messages.h"
#include "room/room_relay.h"
#include "room/views/room_view.h"
#include "tests/app/devserver_process.h"
#include "tests/room_window/room_parts.h"

namespace zv {
namespace {

constexpr int kLinesPerSecond = 1000;
constexpr std::uint32_t kRoom = 1001;

// A process and all its descendants.
std::vector<int> ProcessTree(int root) {
    std::map<int, std::vector<int>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok) continue;
        std::ifstream status("/proc/" + entry.toStdString() + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("PPid:", 0) == 0) children[std::stoi(line.substr(5))].push_back(pid);
    }
    std::vector<int> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (int c : children[tree[i]]) tree.push_back(c);
    return tree;
}

// Resident memory of a process tree, in MiB.
double TreeRssMiB(int root) {
    long kb = 0;
    for (int pid : ProcessTree(root)) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) kb += std::stol(line.substr(6));
    }
    return kb / 1024.0;
}

// Linux shares the processors between sessions (autogroups) before nice
// counts inside them, so a bench run nice on a machine busy with other
// sessions still waits its turn behind them. The bench (with the reference
// servers and both sides) runs in a session of its own that gets the
// priority the bench was started with; inside it everything runs at the
// normal priority, with the engine's helpers where the engine puts them, as
// on a desktop. Started from a shell, the bench leads its process group and
// cannot start a session itself, so it forks once and waits for the fork.
pid_t sessionChild = 0;

void OwnNiceSession() {
    const int nice = getpriority(PRIO_PROCESS, 0);
    if (setsid() < 0) {
        sessionChild = fork();
        if (sessionChild > 0) {
            for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, [](int s) { kill(sessionChild, s); });
            int status = 0;
            while (waitpid(sessionChild, &status, 0) < 0 && errno == EINTR) {}
            std::exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
        }
        if (sessionChild < 0 || setsid() < 0) return;
    }
    std::ofstream("/proc/self/autogroup") << nice;
    setpriority(PRIO_PROCESS, 0, 0);
}

bool Spin(const std::function<bool()>& done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// One room connection as the main frame makes it: the socket, its handler,
// the relay and a room window, joined to the flooded room.
class FloodClient final : public IWindowProc {
public:
    explicit FloodClient(QtLoop& loop) : loop_(loop), parts(loop, ZV_PROGRAM_DIR) {
        parts.join.userId = 10001;
        parts.join.roomId = kRoom;
        std::strncpy(parts.join.loginPassword.data(), "zorvik123", 31);
        parts.socket.SetHandler(&parts.handler);
        relay.SetRoomWindow(parts.room.get());
        parts.handler.SetMainFrame(frame_);
        parts.handler.SetRoomOpen([this] { return relay.RoomOpen(); });
        parts.room->Reset();
    }
    ~FloodClient() { parts.socket.Close(); }

    LResult OnMessage(unsigned msg, WParam w, LParam l) override {
        if (relay.OnMessage(msg, w, l)) return 0;
        if (msg == UM_ROOM_SOCKET_EVENT) return parts.socket.OnSocketEvent(w, l);
        if (msg == UM_ROOM_CONNECTED) {
            parts.handler.SendClientCheck();
            parts.handler.SendJoinRoom();
        }
        return 0;
    }
    bool Join(std::uint16_t port) {
        parts.socket.Connect(frame_, "127.0.0.1", port, UM_ROOM_SOCKET_EVENT);
        return Spin([&] { return parts.room->users().Find(parts.join.userId) != nullptr; }, 20000);
    }
    // Counts the chat lines the room shows, then hands them on.
    void CountLines(std::function<void(const RoomLine&)> show) {
        parts.room->lines().onLine = [this, show = std::move(show)](const RoomLine& line) {
            ++lines;
            show(line);
        };
    }

    QtLoop& loop_;
    testing::RoomParts parts;
    RoomRelay relay{parts.join};
    WindowId frame_ = loop_.CreateWindow(*this);
    int lines = 0;
};

struct Figures {
    double linesPerSecond = 0, longestStallMs = 0, stallWaitMs = 0, rssAt10 = 0, rssAtEnd = 0, rssPeak = 0;
};

// The calling thread's time on a processor and waiting for one, in ns.
struct ThreadTimes {
    long long run = 0, wait = 0;
};
ThreadTimes CurrentThreadTimes() {
    ThreadTimes t;
    std::ifstream("/proc/thread-self/schedstat") >> t.run >> t.wait;
    return t;
}

// What the probes found: the most lines the engine had taken and when they were counted.
struct Taken {
    int lines = 0;
    qint64 at = 0;
};

// Watches for `seconds` while the flood comes in: a 5 ms heartbeat on the GUI
// thread (a stall shows as a late beat; the scheduler tells how much of it the
// thread spent waiting for a processor) and, once a second, a probe through
// `page` that tells how many of the lines counted so far the engine has taken.
// Then hands its figures to the parent and waits while the parent measures
// the memory of the tree, engine included.
void Watch(QWebEnginePage& page, int seconds, const int& lines) {
    Figures f;
    std::puts("watching");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    const int first = lines;
    // Shared: an answer may come after the watch is over.
    const auto taken = std::make_shared<Taken>(Taken{first, 0});
    qint64 lastBeat = 0;
    ThreadTimes lastTimes = CurrentThreadTimes();
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        const ThreadTimes times = CurrentThreadTimes();
        if (lastBeat && now - lastBeat - 5 > f.longestStallMs) {
            f.longestStallMs = double(now - lastBeat - 5);
            f.stallWaitMs = (times.wait - lastTimes.wait) / 1e6;
        }
        lastBeat = now;
        lastTimes = times;
    });
    heartbeat.start(5);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        page.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                           [taken, counted = Taken{lines, clock.elapsed()}](const QVariant&) {
                               if (counted.lines > taken->lines) *taken = counted;
                           });
    });
    probe.start(1000);
    // The loop sleeps between events as the program's does; a spinning one
    // would use up its share of the processors and then wait for them.
    QEventLoop flood;
    QTimer::singleShot(seconds * 1000, &flood, &QEventLoop::quit);
    flood.exec();
    f.linesPerSecond = taken->at ? (taken->lines - first) * 1000.0 / taken->at : 0;
    std::printf("figures %f %f %f\n", f.linesPerSecond, f.longestStallMs, f.stallWaitMs);
    std::fflush(stdout);
    std::getchar();
}

bool RunChat(std::uint16_t port, int seconds) {
    QtLoop loop;
    FloodClient client(loop);
    SkinResources skin;
    LoadSkinFiles(skin, ZV_PROGRAM_DIR, "Skin");
    QWidget window;
    window.resize(1024, 736);
    ChatSpeedClocks clocks;
    QuickPhrases phrases;
    RoomView view(*client.parts.room, {client.parts.userEnv, clocks, phrases, nullptr, {}, {}}, skin, &window);
    client.CountLines(client.parts.room->lines().onLine);
    client.parts.room->Show(true);
    window.show();
    if (!client.Join(port) || !Spin([&] { return view.chat().pane().publicView().ready(); }, 20000)) return false;
    Watch(*view.chat().views().publicView().page(), seconds, client.lines);
    return true;
}

bool RunBare(std::uint16_t port, int seconds) {
    QtLoop loop;
    FloodClient client(loop);
    QWebEngineView bare;
    bare.resize(1024, 736);
    bool loaded = false;
    QObject::connect(&bare, &QWebEngineView::loadFinished, [&] { loaded = true; });
    bare.setHtml(QStringLiteral("<html><body></body></html>"), QUrl(QStringLiteral("file:///")));
    bare.show();
    client.CountLines([&](const RoomLine& line) {
        const QByteArray literal =
            QJsonDocument(QJsonArray{QString::fromStdU16String(line.html)}).toJson(QJsonDocument::Compact);
        bare.page()->runJavaScript(QStringLiteral("document.body.insertAdjacentHTML('beforeend',%1[0]);"
                                                  "window.scrollTo(0,document.body.scrollHeight);")
                                       .arg(QString::fromUtf8(literal)),
                                   QWebEngineScript::ApplicationWorld);
    });
    if (!Spin([&] { return loaded; }, 20000) || !client.Join(port)) return false;
    Watch(*bare.page(), seconds, client.lines);
    return true;
}

// Runs one side in a child process, taking the memory of its tree 10 s into
// the flood, every second after that (the engine frees its garbage in large
// steps, so the end alone may catch a low or a high) and at the end, while
// the child waits.
Figures RunChild(const QString& side, std::uint16_t port, int seconds) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {side, QString::number(port), QString::number(seconds)});
    Figures f;
    QElapsedTimer flood;
    qint64 nextSample = 10000;
    while (!child.waitForFinished(200)) {
        const int pid = int(child.processId());
        const QByteArray line = child.canReadLine() ? child.readLine() : QByteArray();
        if (line.startsWith("watching")) flood.start();
        if (flood.isValid() && flood.elapsed() >= nextSample) {
            const double rss = TreeRssMiB(pid);
            if (nextSample == 10000) f.rssAt10 = rss;
            f.rssPeak = std::max(f.rssPeak, rss);
            nextSample += 1000;
        }
        if (!line.startsWith("figures")) continue;
        std::istringstream(line.mid(7).toStdString()) >> f.linesPerSecond >> f.longestStallMs >> f.stallWaitMs;
        f.rssAtEnd = TreeRssMiB(pid);
        f.rssPeak = std::max(f.rssPeak, f.rssAtEnd);
        child.closeWriteChannel();
    }
    return f;
}

void Row(const char* what, double chat, double bare, const char* goal) {
    std::printf("%-40s %9.0f   %13.0f   %5.2f   %s\n", what, chat, bare, chat / std::max(1.0, bare), goal);
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    using namespace zv;
    ::setenv("ZV_SOURCE_DIR", ZV_SOURCE_DIR, 0);
    ::setenv("ZV_PROGRAM_DIR", ZV_PROGRAM_DIR, 0);
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    if (argc != 4) OwnNiceSession();  // before any thread starts
    // The chat side's engine is set up as the program's; the bare one keeps the engine's defaults.
    if (argc == 4 && std::strcmp(argv[1], "chat") == 0) PrepareWebEngine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc == 4) {  // a child: side, room port, seconds
        SetClientCodePage(936);
        const auto port = static_cast<std::uint16_t>(std::atoi(argv[2]));
        const int seconds = std::atoi(argv[3]);
        return (std::strcmp(argv[1], "chat") == 0 ? RunChat(port, seconds) : RunBare(port, seconds)) ? 0 : 1;
    }
    const int seconds = argc > 1 ? std::max(12, std::atoi(argv[1])) : 60;
    const std::string load = R"("room_sim_interval": 0, "room_load": {"room": 1001, "users": 60, "chat_rate": )" +
                             std::to_string(kLinesPerSecond) + "}";
    zv::testing::DevServer server("normal", "0.0.1.20", {}, load);
    if (!server.Ready()) {
        std::fprintf(stderr, "bench_chat_flood: the reference servers did not start\n");
        return 1;
    }
    const Figures chat = RunChild(QStringLiteral("chat"), server.roomPort(0), seconds);
    const Figures bare = RunChild(QStringLiteral("bare"), server.roomPort(0), seconds);
    std::printf("flood of %d lines/s for %d s from the room server  chat view   bare web view   ratio   goal\n",
                kLinesPerSecond, seconds);
    Row("lines taken by the engine per second", chat.linesPerSecond, bare.linesPerSecond, "all of them");
    Row("longest GUI-thread stall (ms)", chat.longestStallMs, bare.longestStallMs, "under 50");
    Row("  of it waiting for a processor (ms)", chat.stallWaitMs, bare.stallWaitMs, "");
    Row("process tree memory at 10 s (MiB)", chat.rssAt10, bare.rssAt10, "");
    Row("process tree memory at the end (MiB)", chat.rssAtEnd, bare.rssAtEnd, "flat from 10 s");
    Row("  highest from 10 s to the end (MiB)", chat.rssPeak, bare.rssPeak, "");
    return 0;
}
