// The updater's download path against curl(1) on the same file from the same
// nginx, and its digest check against md5sum(1). Prints the download's speed
// as a share of curl's (goal: at least 0.9) and the digest's time ratio.
#include "file_digest.h"
#include "inet_file.h"
#include "test_servers.h"
#include "test_support.h"
#include "transfer_event.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr qint64 kSize = 256LL * 1024 * 1024;
constexpr int kRounds = 5;

// Counts the transfer's messages the way the dialog receives them.
class Owner : public QObject {
public:
    long events = 0;
    bool done = false;
    bool event(QEvent* e) override {
        if (e->type() != TransferEvent::Kind())
            return QObject::event(e);
        ++events;
        done = static_cast<TransferEvent&>(*e).message == UM_TRANSFER_DONE;
        return true;
    }
};

template <typename Work>
double Ms(Work work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e6;
}

// Best times of two contenders run in turns, so a busy machine slows both alike.
template <typename A, typename B>
std::pair<double, double> BestOfTurns(A a, B b) {
    double bestA = 1e300, bestB = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        bestA = std::min(bestA, Ms(a));
        bestB = std::min(bestB, Ms(b));
    }
    return {bestA, bestB};
}

void MakeFile(const QString& path) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 2654435761u) >> 13);
    for (qint64 written = 0; written < kSize; written += block.size())
        file.write(block);
}

// The whole file transfer as the dialog runs it: preparation, ranged
// download, progress messages handled on this (the GUI) thread.
void Download(const NginxServer& nginx, const QString& target, long& events) {
    Owner owner;
    CInetFile transfer(CInetFile::File);
    transfer.url = nginx.Url("big.bin");
    transfer.localPath = target;
    transfer.updaterFolder = QFileInfo(target).absolutePath();
    transfer.ownerWindow = &owner;
    transfer.Start();
    PumpUntil([&] { return owner.done; }, 600000);
    events = owner.events;
}

}  // namespace

int main() {
    EnsureApplication();
    NginxServer nginx;
    if (!nginx.Running())
        return std::fprintf(stderr, "nginx did not start\n"), 1;
    QTemporaryDir dir;
    MakeFile(nginx.Root() + "/big.bin");
    const QString target = dir.path() + "/big.bin";

    long events = 0;
    const auto [updater, curl] = BestOfTurns([&] { Download(nginx, target, events); },
                                             [&] { QProcess::execute("curl", {"-s", "-o", target + ".curl", nginx.Url("big.bin")}); });
    std::printf("download %lld MiB: updater %.0f ms (%ld progress events), curl %.0f ms, speed %.2fx curl (goal >= 0.90)\n",
                kSize >> 20, updater, events, curl, curl / updater);

    const QString big = nginx.Root() + "/big.bin";
    const auto [digest, md5sum] = BestOfTurns([&] { FileMd5(big); }, [&] { QProcess::execute("sh", {"-c", "md5sum " + big + " >/dev/null"}); });
    std::printf("md5 %lld MiB: updater %.0f ms, md5sum %.0f ms, ratio %.2f\n", kSize >> 20, digest, md5sum, digest / md5sum);
    return 0;
}
