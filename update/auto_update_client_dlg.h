#pragma once
#include "command_line.h"
#include "inet_files.h"
#include "update_files.h"

#include <QBasicTimer>
#include <QObject>

class UpdateShell;
class TransferEvent;

// The updater's run: fetches the list, queues and installs the changed
// files, restarts the client. All of it runs on the GUI thread; workers only
// post their messages here. The view (visible mode) paints from its state.
class CAutoUpdateClientDlg : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimerMs = 100;
    static constexpr int maxRunning = 5;
    // Downloads of one file that may arrive with the wrong size or digest.
    static constexpr int kMaxDownloads = 3;

    CAutoUpdateClientDlg(LaunchValues values, QString folder, UpdateShell& shell, QObject* parent = nullptr);
    ~CAutoUpdateClientDlg() override;

    // Starts the list request and the timer; false when there is no list address.
    bool Init();
    // Ends the run at once (Enter, Esc, the close command): transfers are
    // cancelled and waited for, the client is not restarted.
    void Close();

    const LaunchValues& Values() const { return values_; }
    bool Visible() const { return values_.showWindow == 1; }
    const QString& StatusText() const { return statusText_; }
    int FilePercent() const { return filePercent_; }
    int64_t BytesReceivedTotal() const { return bytesReceivedTotal_; }
    uint32_t TotalBytes() const { return totalBytes_; }
    uint32_t FilesToUpdate() const { return filesToUpdate_; }
    int RunningCount() const { return runningCount_; }
    bool Finished() const { return finished_; }

signals:
    void changed();
    void finished();

protected:
    bool event(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    void Tick();
    void OnProgress(const TransferEvent& e);
    void OnDone(const TransferEvent& e);
    void OnListDone(CInetFile& list, int result);
    void QueueFiles(const CInetFile& list);
    static QString RefusalText(const CUpdateFiles::Refused& refused);
    void OnFileFailed(CInetFile& file, int result);
    void OnFileDone(CInetFile& file);
    bool Verified(CInetFile& file);
    void Install(CInetFile& file);
    void Release(CInetFile& file, bool afterFile);
    void SilentFailure();
    void RestartAndClose();
    void SetStatus(const QString& text);
    void Report(const QString& text);
    void Finish();

    LaunchValues values_;
    QString folder_;
    UpdateShell& shell_;
    CUpdateFiles files_;
    CInetFiles transfers_;
    QString listTempPath_;
    uint32_t filesToUpdate_ = 0;
    uint32_t totalBytes_ = 0;
    int64_t bytesReceivedTotal_ = 0;
    int runningCount_ = 0;
    int filePercent_ = 0;
    QString statusText_;
    QBasicTimer timer_;
    bool finished_ = false;
};
