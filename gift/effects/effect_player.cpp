/*
 * Runs one effect player process. It reads the arguments, then chooses drawn fireworks, a local
 * movie file or a download, and shows the result in an EffectWindow. A download goes through the
 * cache: a file already there is played, otherwise the reply streams into a QSaveFile, which is
 * committed and then played. The window ends the event loop when it closes. A start with nothing
 * to show returns before the loop runs, and a failed download quits it, so the process returns 0
 * in every case.
 */
#include "gift/effects/effect_player.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "gift/effects/effect_cache.h"
#include "gift/effects/effect_window.h"

namespace zv {
namespace {

constexpr int kDownloadTimeoutMs = 15000;

struct Options {
    QString source;
    QString snapshot;
    bool report = false;
};

Options ReadOptions(const QStringList& args) {
    Options o;
    for (const QString& a : args) {
        // "--snapshot=" is 11 characters, so mid(11) is the file name. The first other argument
        // becomes the source, and later ones, such as the fireworks player's "1", are ignored.
        if (a.startsWith(QStringLiteral("--snapshot="))) o.snapshot = a.mid(11);
        else if (a == QStringLiteral("--report")) o.report = true;
        else if (o.source.isEmpty()) o.source = a;
    }
    return o;
}

std::unique_ptr<QMovie> OpenMovie(const QString& path) {
    auto movie = std::make_unique<QMovie>(path);
    // Decoding the first frame checks that the file really is a readable animation, not just a
    // file that exists.
    if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull()) return nullptr;
    return movie;
}

QDir CacheDir() {
    QDir dir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/effects"));
    dir.mkpath(QStringLiteral("."));
    return dir;
}

// "peak-kb=N": the process's resident peak (VmHWM), for the benchmark.
void PrintPeakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) std::printf("peak-kb=%s\n", line.mid(6).trimmed().split(' ').front().constData());
    std::fflush(stdout);
}

class Player {
public:
    // `clock`: started with the process, so the first frame's time includes Qt's start-up.
    Player(PlayerKind kind, Options options, QElapsedTimer clock) : kind_(kind), o_(std::move(options)), clock_(clock) {}

    // False when there is nothing to show: the player ends.
    bool Begin() {
        if (kind_ == PlayerKind::kFireworks) {
            // The fireworks player shows only for the exact argument FW_Flag; anything else ends
            // it at once.
            if (o_.source != QStringLiteral("FW_Flag")) return false;
            Show(std::make_unique<EffectWindow>(PaintFireworks, QSize(720, 480), EffectWindow::kFireworksMs));
            return true;
        }
        if (o_.source.startsWith(QStringLiteral("http://")) || o_.source.startsWith(QStringLiteral("https://")))
            return Download();
        return Play(o_.source);
    }

private:
    bool Play(const QString& path) {
        auto movie = OpenMovie(path);
        if (!movie) return false;
        Show(std::make_unique<EffectWindow>(std::move(movie)));
        return true;
    }

    void Show(std::unique_ptr<EffectWindow> window) {
        window_ = std::move(window);
        // Closing the window at the end of its lifetime ends the application's event loop.
        window_->setAttribute(Qt::WA_QuitOnClose);
        window_->onFirstFrame = [this] {
            if (o_.report) std::printf("first-frame-ms=%lld\n", static_cast<long long>(clock_.elapsed()));
            std::fflush(stdout);
        };
        if (!o_.snapshot.isEmpty())
            QTimer::singleShot(EffectWindow::kMinMs / 2, window_.get(), [this] {
                window_->Grab(QColor(0x1F, 0x2D, 0x3D)).save(o_.snapshot);
            });
        window_->Start();
    }

    bool Download() {
        const std::string url = o_.source.toStdString();
        const QDir dir = CacheDir();
        const auto file = EffectCacheFile(url, dir.absolutePath().toStdString());
        if (!file) return false;
        target_ = QString::fromStdString(file->string());
        // A cached file that no longer decodes is not played; the code goes on to download it
        // again to the same path.
        if (QFileInfo::exists(target_) && Play(target_)) return true;  // fetched before
        QNetworkRequest request{QUrl(o_.source)};
        request.setTransferTimeout(kDownloadTimeoutMs);
        net_ = std::make_unique<QNetworkAccessManager>();  // only a download pays for the network
        reply_ = net_->get(request);
        // QSaveFile writes to a temporary file and replaces target_ only on commit, so a download
        // that ends early leaves no partial effect in the cache.
        out_ = std::make_unique<QSaveFile>(target_);
        if (!out_->open(QIODevice::WriteOnly)) return false;
        QObject::connect(reply_, &QNetworkReply::readyRead, [this] { Receive(); });
        QObject::connect(reply_, &QNetworkReply::finished, [this] { Finished(); });
        return true;
    }

    void Receive() {
        const QByteArray bytes = reply_->readAll();
        // Bytes are counted before they are written, so the chunk that crosses kMaxEffectBytes is
        // never written; abort then makes finished report an error.
        received_ += static_cast<std::size_t>(bytes.size());
        if (received_ > kMaxEffectBytes) {  // a huge body is no effect of ours
            reply_->abort();
            return;
        }
        out_->write(bytes);
    }

    void Finished() {
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Anything other than a clean 200 reply within the size limit throws away the temporary
        // file and ends the player.
        if (reply_->error() != QNetworkReply::NoError || status != 200 || received_ > kMaxEffectBytes) {
            out_->cancelWriting();
            QCoreApplication::quit();
            return;
        }
        // Reads any bytes still buffered after the last readyRead, before the commit.
        Receive();
        if (!out_->commit() || !Play(target_)) {
            QFile::remove(target_);  // undecodable: not kept for next time
            QCoreApplication::quit();
        }
    }

    PlayerKind kind_;
    Options o_;
    QElapsedTimer clock_;
    std::unique_ptr<EffectWindow> window_;
    std::unique_ptr<QNetworkAccessManager> net_;
    QNetworkReply* reply_ = nullptr;
    std::unique_ptr<QSaveFile> out_;
    QString target_;
    std::size_t received_ = 0;
};

}  // namespace

int RunEffectPlayer(PlayerKind kind, int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zorvik"));
    QCoreApplication::setApplicationName(QStringLiteral("zorvik"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const Options options = ReadOptions(args);
    Player player(kind, options, clock);
    // With nothing to show, the event loop never starts and the player returns 0 at once.
    if (!player.Begin()) return 0;
    if (options.report) QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { PrintPeakMemory(); });
    return app.exec() == 0 ? 0 : 0;  // ending is never an error the client could act on
}

}  // namespace zv
