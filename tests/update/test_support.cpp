/*
 * Holds helpers shared by the update tests. One QApplication is created per process, and a loop
 * pumps Qt events until a condition holds or time runs out. A shell records each yes/no question
 * and returns a preset answer. The rest builds the update list XML, reads and writes files, and
 * snapshots a folder tree so tests can compare it before and after a run.
 */
#include "test_support.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

// The arguments are static because QApplication keeps referring to argc and argv. It is created
// only when no application exists, so later tests reuse it until the process exits.
void EnsureApplication() {
    static int argc = 1;
    static char name[] = "update_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Each round handles events for up to 20 ms, then sleeps 2 ms.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // Checked once more, so a condition that becomes true exactly at the timeout still counts.
    return done();
}

bool RecordingShell::AskYesNo(const QString& caption, const QString& text) {
    // Each question is kept as "caption|text", for example "Update|Restart now?".
    asked << caption + QLatin1Char('|') + text;
    return answer;
}

// Field values are inserted exactly as given, one File element per entry in list order.
QByteArray UpdateListXml(const QList<ListEntry>& entries) {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<UpdateList>\n";
    for (const ListEntry& e : entries) {
        xml += "  <File><FileName>" + e.fileName.toUtf8() + "</FileName><Length>" + QByteArray::number(e.length) +
               "</Length><Register>" + e.registerText.toUtf8() + "</Register><LocalPath>" + e.localPath.toUtf8() +
               "</LocalPath><URL>" + e.url.toUtf8() + "</URL><MD5>" + e.md5 + "</MD5></File>\n";
    }
    return xml + "</UpdateList>\n";
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// Keys are paths relative to dir, including hidden entries in subfolders. Values are "folder",
// "link <target>", or the file's MD5 hex.
QMap<QString, QString> FolderSnapshot(const QString& dir) {
    QMap<QString, QString> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString path = QDir(dir).relativeFilePath(info.filePath());
        // Links are tested first because isDir() follows a link to its target.
        if (info.isSymLink())
            entries[path] = QStringLiteral("link ") + info.symLinkTarget();
        else if (info.isDir())
            entries[path] = QStringLiteral("folder");
        else
            entries[path] = QString::fromLatin1(QCryptographicHash::hash(ReadAll(info.filePath()), QCryptographicHash::Md5).toHex());
    }
    return entries;
}
