#pragma once
#include "quarn_thread.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>

class QObject;
struct HttpReply;

// The failure raised inside a transfer: its result code.
struct CInetFileException {
    int code;
};

// One HTTP download on a worker thread of its own; it talks to its owner
// only through posted progress and completion messages.
class CInetFile : public CQuarnThread {
public:
    enum Kind { List = 1, File = 2 };
    enum Result { Ok = 0, BadUrl = 1, HttpFailed = 2, BadStatus = 6, LocalFileFailed = 7, Cancelled = 8 };

    explicit CInetFile(int kind = File) : kind(kind) {}
    ~CInetFile() override;

    bool Start();

    QString errorText = QStringLiteral("连接服务器失败, 请选择其他服务器进行尝试");
    int kind;
    QString localPath;
    QString displayName;
    QString url;
    QObject* ownerWindow = nullptr;
    QString serverLabel;
    std::atomic<bool> cancelRequested{false};
    int attempts = 0;
    std::atomic<int32_t> bytesDone{0};
    std::atomic<int32_t> bytesExpected{0};
    bool registerAfter = false;
    int32_t contentLength = 0;
    // Folders missing below this one are created for the target.
    QString updaterFolder;
    // The list's digest of the file, checked before it is installed.
    QByteArray md5;
    // Downloads that arrived with the wrong size or digest.
    int badDownloads = 0;
    // The most bytes the target may hold (a file's listed Length, the list's
    // bound); a reply that announces or sends more fails as a read failure.
    int64_t byteLimit = std::numeric_limits<int32_t>::max();
    // The HTTP layer's floor: a transfer slower than this, on average over
    // this many seconds, fails as a read failure.
    long lowSpeedBytesPerSecond = 1024;
    long lowSpeedSeconds = 60;

    // Sets up libcurl once per process; false when networking is unusable.
    static bool InitNetworking();

protected:
    void Run() override;

private:
    // The owner repaints once per 100 ms tick; progress is told no more often.
    static constexpr std::chrono::milliseconds kProgressInterval{100};

    bool Confined() const;
    bool Prepare();
    void Fetch();
    void Wrote(size_t bytes);
    void ReportProgress();
    void Post(int message, uint32_t wParam);
    QString TargetPath() const;

    // Bytes written and not yet told to the owner (worker thread only).
    uint32_t unreported_ = 0;
    std::chrono::steady_clock::time_point lastReport_;
};
