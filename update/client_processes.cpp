#include "client_processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <unistd.h>

namespace ClientProcesses {
namespace {

// File name of a process's executable; a replaced executable shows as "(deleted)".
QString ExecutableName(const QString& pid) {
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/") + pid + QStringLiteral("/exe"));
    target.remove(QRegularExpression(QStringLiteral(" \\(deleted\\)$")));
    return QFileInfo(target).fileName();
}

QString AsciiLower(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

}  // namespace

int TerminateByName(const QString& exeName) {
    int ended = 0;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const pid_t id = pid.toInt(&numeric);
        if (!numeric || pid == self)
            continue;
        const QString name = ExecutableName(pid);
        if (!name.isEmpty() && AsciiLower(name) == exeName && ::kill(id, SIGKILL) == 0)
            ++ended;
    }
    return ended;
}

bool Restart(const QString& folder, const QString& exeName) {
    return QProcess::startDetached(folder + QLatin1Char('/') + exeName, {QStringLiteral("Ok")});
}

}  // namespace ClientProcesses
