// A chat flood of 1,000 lines a second (default 60 s) from the room's users
// through the chat pipeline into the chat view (sanitiser, templates, emotion
// pictures, the 200-fragment rule, writes batched per loop turn), against the
// same lines written one by one straight into a bare web view. Prints, side by
// side: lines the engine has taken per second, the longest stall of the GUI
// thread, and the memory of the process tree (this process and the engine's
// helpers) at 10 s and at the end.
// Each side runs in a process of its own, so the engine's helpers of one do
// not count for the other.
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
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "chat/chat_dispatch.h"
#include "chat/chat_renderer.h"
#include "chat/chat_sender.h"
#include "chat/web/chat_pane_view.h"
#include "platform/qt_loop.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "tests/chat/chat_fixture.h"

namespace zv {
namespace {

constexpr int kLinesPerSecond = 1000;
constexpr int kTickMs = 10;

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

struct Figures {
    double linesPerSecond = 0, longestStallMs = 0, rssAt10 = 0, rssAtEnd = 0;
};

// Runs `write(n)` for every flood line on a 10 ms tick for `seconds`, probing
// `page` once a second for how many lines the engine has taken.
Figures Flood(QWebEnginePage& page, int seconds, const std::function<void(int)>& write) {
    Figures f;
    QElapsedTimer clock;
    clock.start();
    int written = 0, taken = 0;
    qint64 lastBeat = 0;
    QTimer heartbeat;  // a GUI thread that stalls shows as a late beat
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (lastBeat) f.longestStallMs = std::max(f.longestStallMs, double(now - lastBeat - 5));
        lastBeat = now;
    });
    heartbeat.start(5);
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int due = int(clock.elapsed() * kLinesPerSecond / 1000);
        for (; written < due; ++written) write(written);
    });
    tick.start(kTickMs);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const int before = written;
        page.runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld, [&taken, before](const QVariant&) {
            taken = std::max(taken, before);
        });
        if (f.rssAt10 == 0 && clock.elapsed() >= 10000) f.rssAt10 = TreeRssMiB(int(QCoreApplication::applicationPid()));
    });
    probe.start(1000);
    while (clock.elapsed() < seconds * 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    tick.stop();
    f.rssAtEnd = TreeRssMiB(int(QCoreApplication::applicationPid()));
    f.linesPerSecond = taken / (seconds * 1.0);
    return f;
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// One side of the comparison in this process: "chat" or "bare".
Figures RunSide(const std::string& side, int seconds) {
    GlobalConfig config;
    SetProgramPaths(config, std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / ".." /
                                "program" / "zorvik");
    ClientData data;
    LoadClientData(data, config);
    CTextInfoMgr texts;
    texts.Load(config.DataDirectory());
    EmotionTable emotions;
    emotions.Load(config.programDirectory);
    UserEnv env;
    test::FakeClock clock;
    test::FakeRoom room;
    for (std::uint32_t id = 20001; id <= 20050; ++id) room.Add(id, "刷屏用户", id % 2 ? 272 : 1040);
    QtLoop loop;
    CWndChat pane(loop, emotions, {});
    const QString folder = QString::fromStdString(config.programDirectory.string());
    test::RecordingOutput recorded;
    ChatContext context{texts, data.levels, PlatformRegistry::Get(), 0, env, folder.toStdU16String(), clock, pane};
    ChatContext recording{texts, data.levels, PlatformRegistry::Get(), 0, env, folder.toStdU16String(), clock, recorded};
    CChatRenderer renderer(context, room);
    CChatRenderer recordingRenderer(recording, room);
    CChatSender sender(context, room, nullptr);
    std::mt19937 random(7);
    const auto line = [&](int n) {
        ChatMessage m{.roomId = 8001, .senderId = 20001 + std::uint32_t(random() % 50), .kind = 0};
        m.senderName = room.users[m.senderId].nickname;
        m.senderLevel = room.users[m.senderId].level;
        m.text = ToCodePage(u"刷屏测试 " + Utf8ToWide(std::to_string(n)) + u" /:0" + Utf8ToWide(std::to_string(1 + n % 9)));
        return m;
    };

    QWidget frame;
    frame.resize(600, 600);
    QElapsedTimer wait;
    wait.start();
    if (side == "chat") {
        ChatPaneViews views(pane, &frame);
        views.publicView().setGeometry(0, 0, 600, 600);
        frame.show();
        while (!pane.publicView().ready() && wait.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return Flood(*views.publicView().page(), seconds,
                     [&](int n) { DispatchChat(context, room, renderer, sender, line(n)); });
    }
    QWebEngineView bare(&frame);
    bare.setGeometry(0, 0, 600, 600);
    bool loaded = false;
    QObject::connect(&bare, &QWebEngineView::loadFinished, [&] { loaded = true; });
    bare.setHtml(QStringLiteral("<html><body></body></html>"), QUrl::fromLocalFile(folder + "/"));
    frame.show();
    while (!loaded && wait.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return Flood(*bare.page(), seconds, [&](int n) {
        // The same line as the chat view shows it, each written on its own, no limit on the document.
        recordingRenderer.RenderChatLine(line(n));
        const QString html = QString::fromStdU16String(emotions.CodesToImages(recorded.lines.back().html));
        recorded.lines.clear();
        const QByteArray literal = QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact);
        bare.page()->runJavaScript(QStringLiteral("document.body.insertAdjacentHTML('beforeend',%1[0]);"
                                                  "window.scrollTo(0,document.body.scrollHeight);")
                                       .arg(QString::fromUtf8(literal)));
    });
}

Figures RunChild(const QString& side, int seconds) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {side, QString::number(seconds)});
    child.waitForFinished(-1);
    Figures f;
    std::istringstream(child.readAllStandardOutput().toStdString()) >> f.linesPerSecond >> f.longestStallMs >>
        f.rssAt10 >> f.rssAtEnd;
    return f;
}

void Row(const char* what, double chat, double bare) {
    std::printf("%-38s %9.0f   %13.0f   %5.2f\n", what, chat, bare, chat / std::max(1.0, bare));
}

}  // namespace
}  // namespace zv

int main(int argc, char** argv) {
    using namespace zv;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    const std::string side = argc > 1 && !std::isdigit(static_cast<unsigned char>(argv[1][0])) ? argv[1] : "";
    const char* secondsArg = side.empty() ? (argc > 1 ? argv[1] : nullptr) : (argc > 2 ? argv[2] : nullptr);
    const int seconds = secondsArg ? std::max(12, std::atoi(secondsArg)) : 60;
    if (!side.empty()) {
        const Figures f = RunSide(side, seconds);
        std::printf("%f %f %f %f\n", f.linesPerSecond, f.longestStallMs, f.rssAt10, f.rssAtEnd);
        return 0;
    }
    const Figures chat = RunChild(QStringLiteral("chat"), seconds);
    const Figures bare = RunChild(QStringLiteral("bare"), seconds);
    std::printf("flood of %d lines/s for %d s          chat view   bare web view   ratio\n", kLinesPerSecond, seconds);
    Row("lines taken by the engine per second", chat.linesPerSecond, bare.linesPerSecond);
    Row("longest GUI-thread stall (ms)", chat.longestStallMs, bare.longestStallMs);
    Row("process tree memory at 10 s (MiB)", chat.rssAt10, bare.rssAt10);
    Row("process tree memory at the end (MiB)", chat.rssAtEnd, bare.rssAtEnd);
    return 0;
}
