#pragma once
#include "update_shell.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <ostream>

// One QApplication for the whole test program (offscreen platform).
void EnsureApplication();

// Runs the event loop until `done` holds or `timeoutMs` passes; returns `done()`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 20000);

// Answers questions as told and records what the updater asked of the desktop.
class RecordingShell : public UpdateShell {
public:
    bool answer = false;
    QStringList asked;
    QStringList opened;
    QStringList terminated;
    QStringList restarted;

    bool AskYesNo(const QString& caption, const QString& text) override;
    void OpenPage(const QString& url) override { opened << url; }
    void TerminateClients(const QString& folder, const QString& exeName) override { terminated << folder + QLatin1Char('/') + exeName; }
    void RestartClient(const QString& folder, const QString& exeName) override { restarted << folder + QLatin1Char('/') + exeName; }
};

// One <File> entry of an update list.
struct ListEntry {
    ListEntry(QString fileName, QString url, QByteArray md5, qint64 length, QString localPath = {})
        : fileName(std::move(fileName)), url(std::move(url)), md5(std::move(md5)), length(length), localPath(std::move(localPath)) {}
    QString fileName;
    QString url;
    QByteArray md5;
    qint64 length;
    QString localPath;
    QString registerText = QStringLiteral("no");
};
QByteArray UpdateListXml(const QList<ListEntry>& entries);

QByteArray ReadAll(const QString& path);
// Everything below `dir` (links not followed): relative path -> "folder",
// "link <target>" or the file's MD5.
QMap<QString, QString> FolderSnapshot(const QString& dir);
void WriteAll(const QString& path, const QByteArray& bytes);

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }
