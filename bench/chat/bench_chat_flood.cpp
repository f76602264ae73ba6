// A chat flood of 1,000 lines a second (default 60 s) from the reference room
// server's load mode, taken in by a real room connection: into the room
// window's chat (the room view with its chat pane: sanitiser, templates,
// emotion pictures, the 200-fragment rule, writes coalesced per flush period),
// against the same lines written one script call each straight into a bare
// web view that keeps everything. Prints, side by side: lines the engine has
// taken per second, the longest stall of the GUI thread, and the memory of
// the process tree (this process and the engine's helpers) at 10 s and at the
// end. Each side runs in a child process of its own, one after the other, so
// neither the engine's helpers nor the cores are shared.
//   bench_chat_flood [seconds]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "config/skin/skin_resources.h"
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

// Resident memory of a process and all its descendants, in MiB.
double TreeRssMiB(int root) {
    std::map<int, std::vector<int>> children;
    std::map<int, long> rss;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        if (!ok) continue;
        std::ifstream status("/proc/" + entry.toStdString() + "/status");
        std::string line;
        int ppid = 0;
        long kb = 0;
        while (std::getline(status, line)) {
            if (line.rfind("PPid:", 0) == 0) ppid = std::stoi(line.substr(5));
            if (line.rfind("VmRSS:", 0) == 0) kb = std::stol(line.substr(6));
        }
        children[ppid].push_back(pid);
        rss[pid] = kb;
    }
    long total = 0;
    std::vector<int> todo{root};
    while (!todo.empty()) {
        const int pid = todo.back();
        todo.pop_back();
        total += rss[pid];
        for (int c : children[pid]) todo.push_back(c);
    }
    return total / 1024.0;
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
    double linesPerSecond = 0, longestStallMs = 0, rssAt10 = 0, rssAtEnd = 0;
};

// Watches for `seconds` while the flood comes in: a 5 ms heartbeat on the GUI
// thread (a stall shows as a late beat) and, once a second, a probe through
// `page` that tells how many of the lines counted so far the engine has taken.
Figures Watch(QWebEnginePage& page, int seconds, const int& lines) {
    Figures f;
    QElapsedTimer clock;
    clock.start();
    const int first = lines;
    int taken = first;
    qint64 lastBeat = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastBeat) f.longestStallMs = std::max(f.longestStallMs, double(now - lastBeat - 5));
        lastBeat = now;
    });
    heartbeat.start(5);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const int before = lines;
        page.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                           [&taken, before](const QVariant&) { taken = std::max(taken, before); });
        if (f.rssAt10 == 0 && clock.elapsed() >= 10000) f.rssAt10 = TreeRssMiB(int(QCoreApplication::applicationPid()));
    });
    probe.start(1000);
    while (clock.elapsed() < seconds * 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    f.rssAtEnd = TreeRssMiB(int(QCoreApplication::applicationPid()));
    f.linesPerSecond = (taken - first) / double(seconds);
    return f;
}

Figures RunChat(std::uint16_t port, int seconds) {
    QtLoop loop;
    FloodClient client(loop);
    SkinResources skin;
    LoadSkinFiles(skin, ZV_PROGRAM_DIR, "Skin");
    QWidget window;
    window.resize(1024, 736);
    ChatSpeedClocks clocks;
    QuickPhrases phrases;
    RoomView view(*client.parts.room, {client.parts.userEnv, clocks, phrases, nullptr, {}}, skin, &window);
    client.CountLines(client.parts.room->lines().onLine);
    client.parts.room->Show(true);
    window.show();
    if (!client.Join(port) || !Spin([&] { return view.chat().pane().publicView().ready(); }, 20000)) return {};
    return Watch(*view.chat().views().publicView().page(), seconds, client.lines);
}

Figures RunBare(std::uint16_t port, int seconds) {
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
    if (!Spin([&] { return loaded; }, 20000) || !client.Join(port)) return {};
    return Watch(*bare.page(), seconds, client.lines);
}

Figures RunChild(const QString& side, std::uint16_t port, int seconds) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {side, QString::number(port), QString::number(seconds)});
    child.waitForFinished(-1);
    Figures f;
    std::istringstream(child.readAllStandardOutput().toStdString()) >> f.linesPerSecond >> f.longestStallMs >>
        f.rssAt10 >> f.rssAtEnd;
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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (argc == 4) {  // a child: side, room port, seconds
        SetClientCodePage(936);
        const auto port = static_cast<std::uint16_t>(std::atoi(argv[2]));
        const int seconds = std::atoi(argv[3]);
        const Figures f = std::strcmp(argv[1], "chat") == 0 ? RunChat(port, seconds) : RunBare(port, seconds);
        std::printf("%f %f %f %f\n", f.linesPerSecond, f.longestStallMs, f.rssAt10, f.rssAtEnd);
        return 0;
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
    Row("process tree memory at 10 s (MiB)", chat.rssAt10, bare.rssAt10, "");
    Row("process tree memory at the end (MiB)", chat.rssAtEnd, bare.rssAtEnd, "flat from 10 s");
    return 0;
}
