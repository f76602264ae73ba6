/*
 * Finds the client processes of one installation by scanning /proc, kills them, and starts the
 * client again. A process counts as a client only when three things hold: its executable's file
 * name matches, either directly or under its moved-aside name; the executable lies in the given
 * folder; and its real user is the caller's. The updater's own pid is skipped. Restart launches
 * the client detached with the single argument Ok.
 */
#include "client_processes.h"

#include "update_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <optional>
#include <unistd.h>

namespace ClientProcesses {
namespace {

// Path of a process's executable; a replaced executable shows as "(deleted)".
QString ExecutablePath(const QString& proc) {
    // The exe link still names a replaced or deleted executable, with this suffix appended;
    // stripping it lets a client that keeps running from an overwritten file still match.
    QString target = QFile::symLinkTarget(proc + QStringLiteral("/exe"));
    target.remove(QRegularExpression(QStringLiteral(" \\(deleted\\)$")));
    return target;
}

// The real user id from /proc/<pid>/status ("Uid:\treal\teffective\t...").
std::optional<uid_t> RealUser(const QString& proc) {
    QFile status(proc + QStringLiteral("/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:")) {
            bool ok = false;
            // The first of the ids after the tag is the real one: "Uid:\t1000\t0\t..." gives 1000.
            // An unreadable or non-numeric value yields nothing, which never compares equal to
            // getuid().
            const uid_t uid = line.mid(4).simplified().split(' ').value(0).toUInt(&ok);
            return ok ? std::optional(uid) : std::nullopt;
        }
    }
    return std::nullopt;
}

QString AsciiLower(QString text) {
    for (QChar& c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}

// A client whose executable was in use at an install runs on under the name it was moved aside to.
bool IsClientName(const QString& name, const QString& exeName) {
    return !name.isEmpty() && (AsciiLower(name) == exeName || AsciiLower(UpdatePaths::MovedAsideFrom(name)) == exeName);
}

bool IsClient(const QString& proc, const QString& folder, const QString& exeName) {
    const QFileInfo exe(ExecutablePath(proc));
    return IsClientName(exe.fileName(), exeName) && exe.path() == folder && RealUser(proc) == ::getuid();
}

}  // namespace

int TerminateClients(const QString& folder, const QString& exeName) {
    // Canonical form lets a folder given through a symlink compare equal to the resolved path that
    // the exe link reports.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    int ended = 0;
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const pid_t id = pid.toInt(&numeric);
        if (numeric && pid != self && IsClient(QStringLiteral("/proc/") + pid, canonical, exeName) && ::kill(id, SIGKILL) == 0)
            ++ended;
    }
    return ended;
}

bool Restart(const QString& folder, const QString& exeName) {
    return QProcess::startDetached(folder + QLatin1Char('/') + exeName, {QStringLiteral("Ok")});
}

}  // namespace ClientProcesses
