// The updater's download path against curl(1) on the same file from the same
// nginx, and its digest check against md5sum(1). Prints ratios (lower is better).
#include "file_digest.h"
#include "inet_file.h"
#include "test_servers.h"
#include "test_support.h"
#include "transfer_event.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

constexpr qint64 kSize = 256LL * 1024 * 1024;
constexpr int kRounds = 3;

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
double BestMs(Work work) {
    double best = 1e300;
    for (int i = 0; i < kRounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        best = std::min(best, clock.nsecsElapsed() / 1e6);
    }
    return best;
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

double Updater(const NginxServer& nginx, const QString& target, bool withOwner, long* events) {
    return BestMs([&] {
        Owner owner;
        CInetFile transfer(CInetFile::File);
        transfer.url = nginx.Url("big.bin");
        transfer.localPath = target;
        transfer.updaterFolder = QFileInfo(target).absolutePath();
        transfer.ownerWindow = withOwner ? &owner : nullptr;
        transfer.Start();
        if (withOwner)
            PumpUntil([&] { return owner.done; }, 600000);
        else
            while (transfer.bytesDone < kSize)
                QThread::msleep(1);
        if (events)
            *events = owner.events;
    });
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

    const double curl = BestMs([&] {
        QProcess::execute("curl", {"-s", "-o", target + ".curl", nginx.Url("big.bin")});
    });
    long events = 0;
    const double updater = Updater(nginx, target, true, &events);
    const double silent = Updater(nginx, target, false, nullptr);
    std::printf("download %lld MiB: updater %.0f ms (%ld progress events), curl %.0f ms, ratio %.2f\n", kSize >> 20, updater, events, curl, updater / curl);
    std::printf("download without an owner window (no events): %.0f ms, ratio to curl %.2f\n", silent, silent / curl);

    const QString big = nginx.Root() + "/big.bin";
    const double md5sum = BestMs([&] { QProcess::execute("sh", {"-c", "md5sum " + big + " >/dev/null"}); });
    const double digest = BestMs([&] { FileMd5(big); });
    std::printf("md5 %lld MiB: updater %.0f ms, md5sum %.0f ms, ratio %.2f\n", kSize >> 20, digest, md5sum, digest / md5sum);
    return 0;
}
