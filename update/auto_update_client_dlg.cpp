/*
 * Runs one update pass driven by timer ticks and posted transfer events. Init queues a download of
 * the file list; Tick starts whatever transfer is at the queue's front; event() routes progress
 * and completion messages. A finished list is turned into one file transfer per needed entry. Each
 * file is checked by size and MD5, then renamed from its ".update" copy onto the target and
 * released. finished_ and runningCount_ are shared by every step, and Finish is the one exit: it
 * stops the timer, drops all transfers and emits finished.
 */
#include "auto_update_client_dlg.h"

#include "file_digest.h"
#include "file_in_use.h"
#include "transfer_event.h"
#include "update_log.h"
#include "update_shell.h"
#include "user_setting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

CAutoUpdateClientDlg::CAutoUpdateClientDlg(LaunchValues values, QString folder, UpdateShell& shell, QObject* parent)
    : QObject(parent), values_(std::move(values)), folder_(std::move(folder)), shell_(shell), files_(folder_) {}

// Removes the list's temporary file when the run ended before OnListDone could delete it, as on
// the up-to-date path.
CAutoUpdateClientDlg::~CAutoUpdateClientDlg() {
    timer_.stop();
    transfers_.Clear();
    if (!listTempPath_.isEmpty())
        QFile::remove(listTempPath_);
}

bool CAutoUpdateClientDlg::Init() {
    if (values_.listUrl.isEmpty())
        return false;
    QTemporaryFile temp(QDir::tempPath() + QStringLiteral("/XmlXXXXXX"));
    // Keeps the file on disk after `temp` goes out of scope, so the list transfer can write to
    // that path; if open fails, the path stays empty.
    temp.setAutoRemove(false);
    if (temp.open())
        listTempPath_ = temp.fileName();
    files_.Clear();
    SetStatus(QStringLiteral("正在连接获取文件列表"));
    bytesReceivedTotal_ = 0;
    auto list = std::make_unique<CInetFile>(CInetFile::List);
    list->url = values_.listUrl;
    list->localPath = listTempPath_;
    list->ownerWindow = this;
    list->updaterFolder = folder_;
    list->byteLimit = CUpdateFiles::kMaxListBytes;
    transfers_.Add(std::move(list));
    // Init only queues the list; the first tick is what starts it.
    timer_.start(kTimerMs, this);
    return true;
}

void CAutoUpdateClientDlg::Close() { Finish(); }

bool CAutoUpdateClientDlg::event(QEvent* e) {
    if (e->type() != TransferEvent::Kind())
        return QObject::event(e);
    const auto& message = static_cast<const TransferEvent&>(*e);
    // Messages of transfers already removed (the run was closed) are dropped.
    if (finished_ || !transfers_.Contains(message.transfer))
        return true;
    if (message.message == UM_TRANSFER_PROGRESS)
        OnProgress(message);
    else if (message.message == UM_TRANSFER_DONE)
        OnDone(message);
    return true;
}

void CAutoUpdateClientDlg::timerEvent(QTimerEvent* e) {
    if (e->timerId() == timer_.timerId())
        Tick();
}

// Only the front of the queue is ever started, so transfers run one by one.
void CAutoUpdateClientDlg::Tick() {
    if (finished_ || runningCount_ >= maxRunning)
        return;
    CInetFile* front = transfers_.Front();
    // A non-zero `attempts` means the front transfer is already under way; OnFileDone resets it to
    // 0 so the next tick starts a bad download over.
    if (!front || front->attempts != 0)
        return;
    SetStatus(front->kind == CInetFile::File ? QStringLiteral("正在更新文件：%1").arg(front->displayName)
                                             : QStringLiteral("正在连接获取文件列表"));
    if (front->Start())
        ++runningCount_;
}

void CAutoUpdateClientDlg::OnProgress(const TransferEvent& e) {
    const CInetFile& transfer = *e.transfer;
    if (const int64_t expected = transfer.bytesExpected; expected != 0) {
        // Computed in 64 bits so bytesDone * 100 cannot overflow; 512 of 2048 bytes gives 25, and
        // the clamp caps a server that sends more than announced at 100.
        filePercent_ = int(std::clamp<int64_t>(int64_t(transfer.bytesDone) * 100 / expected, 0, 100));
        emit changed();
    }
    bytesReceivedTotal_ += e.wParam;
}

void CAutoUpdateClientDlg::OnDone(const TransferEvent& e) {
    CInetFile& transfer = *e.transfer;
    // wParam packs the transfer kind above bit 16 and the result code in the low 16 bits:
    // 0x00010005 gives kind 1 and result 5.
    const int result = int(e.wParam & 0xFFFF);
    if ((e.wParam >> 16) == CInetFile::List)
        OnListDone(transfer, result);
    else if (result != CInetFile::Ok)
        OnFileFailed(transfer, result);
    else
        OnFileDone(transfer);
}

void CAutoUpdateClientDlg::OnListDone(CInetFile& list, int result) {
    if (result != CInetFile::Ok) {
        SetStatus(QStringLiteral("%1：%2").arg(list.errorText, list.serverLabel));
        filePercent_ = 0;
        emit changed();
        // A visible window keeps the message until the user closes it.
        if (!Visible())
            SilentFailure();
        return;
    }
    SetStatus(QStringLiteral("获取更新文件列表成功：%1").arg(list.serverLabel));
    // When the list cannot be loaded, nothing is queued; the list is still deleted and released,
    // so an empty queue ends the run without the "done" status.
    if (files_.LoadList(listTempPath_)) {
        for (const auto& refused : files_.TakeRefused())
            Report(RefusalText(refused));
        filesToUpdate_ = uint32_t(files_.FilterNeeded());
        totalBytes_ = files_.TotalNeededLength();
        if (filesToUpdate_ == 0) {
            SetStatus(QStringLiteral("你当前的版本是最新的"));
            RestartAndClose();
            // Returns before the list is deleted or released; Finish, reached through
            // RestartAndClose, clears the transfers, and the destructor removes the file.
            return;
        }
        QueueFiles(list);
    }
    QFile::remove(listTempPath_);
    listTempPath_.clear();
    Release(list, false);
}

void CAutoUpdateClientDlg::QueueFiles(const CInetFile& list) {
    SetStatus(QStringLiteral("需更新文件总数: %1, 文件总长度: %2 KB").arg(filesToUpdate_).arg(totalBytes_ / 1024));
    while (auto entry = files_.PopFront()) {
        auto file = std::make_unique<CInetFile>(CInetFile::File);
        file->url = entry->URL;
        file->serverLabel = list.serverLabel;
        file->localPath = entry->fullPath;
        file->bytesExpected = int32_t(entry->Length);
        // A negative length from the list becomes a limit of 0 bytes.
        file->byteLimit = std::max<int64_t>(entry->Length, 0);
        file->displayName = entry->FileName;
        file->registerAfter = entry->Register;
        file->md5 = entry->MD5;
        file->ownerWindow = this;
        file->updaterFolder = folder_;
        transfers_.Add(std::move(file));
    }
}

QString CAutoUpdateClientDlg::RefusalText(const CUpdateFiles::Refused& refused) {
    return refused.why == UpdatePaths::Target::Folder ? QStringLiteral("拒绝更新文件 [%1], 目标是文件夹").arg(refused.fileName)
                                                      : QStringLiteral("拒绝更新文件 [%1], 路径超出程序目录").arg(refused.fileName);
}

void CAutoUpdateClientDlg::OnFileFailed(CInetFile& file, int result) {
    Report(QStringLiteral("下载文件失败 [%1], 错误代码 [%2]").arg(file.displayName).arg(result));
    filePercent_ = 0;
    emit changed();
    // The failed file is dropped and the run goes on with the rest of the queue.
    Release(file, true);
}

void CAutoUpdateClientDlg::OnFileDone(CInetFile& file) {
    if (!Verified(file)) {
        // A bad copy is fetched again from the start, a bounded number of times.
        if (++file.badDownloads < kMaxDownloads) {
            file.attempts = 0;
            // The transfer stays at the front, and it no longer counts as running until Tick
            // starts it again.
            --runningCount_;
            return;
        }
        // After kMaxDownloads bad copies, the partial file is deleted and the target is left as it
        // was.
        QFile::remove(file.localPath + QStringLiteral(".update"));
        Report(QStringLiteral("文件校验失败 [%1]").arg(file.displayName));
        Release(file, true);
        return;
    }
    Install(file);
    Release(file, true);
}

bool CAutoUpdateClientDlg::Verified(CInetFile& file) {
    const QString partial = file.localPath + QStringLiteral(".update");
    // The size is checked first, so a file of the wrong length is never hashed.
    if (QFileInfo(partial).size() != file.bytesExpected)
        return false;
    const auto digest = FileMd5(partial);
    // An unreadable file yields no digest and fails; the comparison ignores case, so upper-case
    // hex in the list still matches.
    return digest && digest->compare(QString::fromLatin1(file.md5), Qt::CaseInsensitive) == 0;
}

void CAutoUpdateClientDlg::Install(CInetFile& file) {
    const QString& path = file.localPath;
    const QFileInfo old(path);
    // Read before the old file can be removed or moved aside.
    const auto permissions = old.exists() ? std::optional(QFile::permissions(path)) : std::nullopt;
    // A folder is never moved aside: the sweep would take the user's files in it.
    if (old.exists() && !old.isDir() && (FileInUse(path) || !QFile::remove(path))) {
        SetStatus(QStringLiteral("删除文件失败 [%1]").arg(file.displayName));
        // A file that is in use or cannot be deleted is renamed aside, so the rename below can
        // take its name.
        QFile::rename(path, UpdatePaths::MovedAsideName(path));
    }
    const QByteArray from = QFile::encodeName(path + QStringLiteral(".update"));
    // On failure this only reports; OnFileDone still releases the transfer as done.
    if (std::rename(from.constData(), QFile::encodeName(path).constData()) != 0) {
        Report(QStringLiteral("重命名文件失败 [%1]").arg(file.displayName));
        return;
    }
    // The new copy keeps the old one's permissions (an executable stays executable).
    if (permissions)
        QFile::setPermissions(path, *permissions);
    // `Register` needs no step here: this platform has no component registry.
}

void CAutoUpdateClientDlg::Release(CInetFile& file, bool afterFile) {
    transfers_.Remove(&file);
    --runningCount_;
    // Other transfers remain, so the run continues on the next tick.
    if (transfers_.Count() != 0)
        return;
    if (afterFile)
        SetStatus(QStringLiteral("更新完毕"));
    // A visible run restarts the client; a hidden run that reached this point ends without
    // starting it.
    if (Visible())
        RestartAndClose();
    else
        Finish();
}

void CAutoUpdateClientDlg::SilentFailure() {
    const int count = UserSetting::ReadErrorCount(folder_);
    // Failures are counted silently; reads of 0, 1 and 2 write 1, 2 and 3, and the next failure
    // reads 3, resets to 0 and asks the user.
    if (count < 3) {
        UserSetting::WriteErrorCount(folder_, count + 1);
    } else {
        UserSetting::WriteErrorCount(folder_, 0);
        if (!values_.manualPageUrl.isEmpty() &&
            shell_.AskYesNo(values_.productName, values_.productName + QStringLiteral("有新版本软件发布,是否立即下载安装"))) {
            shell_.TerminateClients(folder_, values_.clientExeName);
            shell_.OpenPage(values_.manualPageUrl);
        }
    }
    Finish();
}

void CAutoUpdateClientDlg::RestartAndClose() {
    // Running clients are stopped first, so the restart launches a fresh copy.
    shell_.TerminateClients(folder_, values_.clientExeName);
    shell_.RestartClient(folder_, values_.clientExeName);
    Finish();
}

void CAutoUpdateClientDlg::SetStatus(const QString& text) {
    statusText_ = text;
    emit changed();
}

void CAutoUpdateClientDlg::Report(const QString& text) {
    SetStatus(text);
    // Unlike SetStatus, the text also goes to the update log.
    AppendUpdateLog(text);
}

void CAutoUpdateClientDlg::Finish() {
    // Close, SilentFailure, RestartAndClose and Release can all reach this, so the guard makes
    // finished emit once.
    if (finished_)
        return;
    finished_ = true;
    timer_.stop();
    transfers_.Clear();
    emit finished();
}
