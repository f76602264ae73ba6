// The video windows under three live streams, each figure beside a reference
// measured in the same run:
//  - the GUI thread's time per second spent on three 320 x 240 streams at
//    15 pictures a second (queued by a stand-in engine thread, paced and drawn
//    by the video windows), against three bare QLabels shown the same
//    pictures;
//  - the process's CPU with three 176 x 144 streams shown, against the goal
//    of 15 % of a core.
// ZV_VIDEO_SECONDS sets the length of each run (5 by default).
#include <sys/resource.h>
#include <time.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "config/skin/skin_resources.h"
#include "media/video/user_video_windows.h"
#include "media/video/views/user_video_view.h"
#include "platform/qt_loop.h"
#include "tests/media_video/synthetic_frames.h"

namespace {

using namespace zv;
using Clock = std::chrono::steady_clock;

constexpr int kStreams = 3;
constexpr int kFps = 15;
constexpr int kDistinctFrames = 30;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Figures {
    double guiMsPerSecond = 0;  // GUI thread CPU
    double processCore = 0;     // process CPU over wall time, 1 = a whole core
    double feederCore = 0;      // the stand-in engine's share of it
};

// Runs the loop for `seconds` while a stand-in engine thread hands
// `deliver(stream, frame)` 15 pictures a second per stream.
Figures Run(double seconds, const std::function<void(int stream, int frame)>& deliver) {
    std::atomic<bool> stop{false};
    std::atomic<double> feederCpu{0};
    const double gui0 = ThreadCpuSeconds();
    const double process0 = ProcessCpuSeconds();
    const auto start = Clock::now();
    std::thread engine([&] {
        const double own0 = ThreadCpuSeconds();
        auto next = Clock::now();
        for (int frame = 0; !stop; ++frame) {
            for (int s = 0; s < kStreams; ++s) deliver(s, frame);
            next += std::chrono::microseconds(1000000 / kFps);
            std::this_thread::sleep_until(next);
        }
        feederCpu = ThreadCpuSeconds() - own0;
    });
    QTimer::singleShot(int(seconds * 1000), [] { QCoreApplication::quit(); });
    QApplication::exec();
    stop = true;
    engine.join();
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return {1000 * (ThreadCpuSeconds() - gui0) / wall, (ProcessCpuSeconds() - process0) / wall, feederCpu / wall};
}

std::vector<std::vector<std::uint8_t>> Pictures(int stream, int width, int height) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int n = 0; n < kDistinctFrames; ++n) pictures.push_back(testing::StageFrame(width, height, stream, n));
    return pictures;
}

Figures VideoWindows(double seconds, int width, int height, const SkinResources& skin) {
    QtLoop loop;
    ScriptedDialogs dialogs;  // no snapshot is taken
    CUserVideoWindows windows(loop, dialogs);
    QWidget stage;
    auto* row = new QHBoxLayout(&stage);
    std::vector<std::vector<std::vector<std::uint8_t>>> pictures;
    const auto voice = testing::VoiceSamples(0, 0);
    for (int s = 0; s < kStreams; ++s) {
        row->addWidget(new UserVideoView(windows.Public(s), loop, skin, &stage));
        windows.Public(s).ShowUser(20001 + s, "主播");
        pictures.push_back(Pictures(s, width, height));
    }
    stage.show();
    const Figures f = Run(seconds, [&](int s, int frame) {
        const auto& picture = pictures[std::size_t(s)][std::size_t(frame % kDistinctFrames)];
        windows.Public(s).OnVideoPlayData(1, picture.data(), int(picture.size()), width, height);
        windows.Public(s).OnAudioPlayData(voice.data(), int(voice.size()));
    });
    for (int s = 0; s < kStreams; ++s) windows.Public(s).Clear();
    return f;
}

Figures BareLabels(double seconds, int width, int height) {
    QWidget stage;
    auto* row = new QHBoxLayout(&stage);
    std::vector<QLabel*> labels;
    std::vector<std::vector<std::vector<std::uint8_t>>> pictures;
    for (int s = 0; s < kStreams; ++s) {
        auto* label = new QLabel(&stage);
        label->setFixedSize(224, 176);
        label->setScaledContents(true);
        row->addWidget(label);
        labels.push_back(label);
        pictures.push_back(Pictures(s, width, height));
    }
    stage.show();
    return Run(seconds, [&](int s, int frame) {
        const auto& picture = pictures[std::size_t(s)][std::size_t(frame % kDistinctFrames)];
        // The engine's buffer is gone after the call: the picture travels as a copy.
        QImage copy = QImage(picture.data(), width, height, width * 3, QImage::Format_RGB888).copy();
        QLabel* label = labels[std::size_t(s)];
        QMetaObject::invokeMethod(label, [label, copy] { label->setPixmap(QPixmap::fromImage(copy)); },
                                  Qt::QueuedConnection);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const char* env = std::getenv("ZV_VIDEO_SECONDS");
    const double seconds = env ? std::atof(env) : 5.0;
    SkinResources skin;
    LoadSkinFiles(skin, ZV_PROGRAM_DIR, "Skin");

    const Figures windows = VideoWindows(seconds, 320, 240, skin);
    const Figures labels = BareLabels(seconds, 320, 240);
    std::printf("GUI thread, three 320x240 streams at %d fps (%.0f s each):\n", kFps, seconds);
    std::printf("  video windows (paced, scaled, spectra)  %7.2f ms/s\n", windows.guiMsPerSecond);
    std::printf("  bare QLabel, same pictures              %7.2f ms/s\n", labels.guiMsPerSecond);
    std::printf("  ratio                                   %7.2f\n", windows.guiMsPerSecond / labels.guiMsPerSecond);

    const Figures small = VideoWindows(seconds, 176, 144, skin);
    const Figures smallLabels = BareLabels(seconds, 176, 144);
    std::printf("Process CPU, three 176x144 streams at %d fps:\n", kFps);
    std::printf("  video windows   %5.1f %% of a core (stand-in engine thread %.1f %%), goal under 15 %%\n",
                100 * small.processCore, 100 * small.feederCore);
    std::printf("  bare QLabel     %5.1f %% of a core\n", 100 * smallLabels.processCore);
    std::printf("  ratio           %5.2f\n", small.processCore / smallLabels.processCore);
    return 0;
}
