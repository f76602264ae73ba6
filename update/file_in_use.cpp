/*
 * Decides whether any process holds a file by comparing the file's device and inode with each
 * /proc entry's executable, open descriptors and memory maps. Comparing identities rather than
 * paths catches the file under whatever name it was opened by. A process whose /proc entries
 * cannot be read counts as not using the file.
 */
#include "file_in_use.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

struct FileId {
    dev_t device;
    ino_t inode;
};

bool SameFile(const QString& path, const FileId& id) {
    // stat follows the /proc links to the open file itself, even when that file has since been
    // unlinked.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && info.st_dev == id.device && info.st_ino == id.inode;
}

// /proc/<pid>/maps lines: "start-end perms offset major:minor inode path".
bool Mapped(const QString& proc, const FileId& id) {
    QFile maps(proc + QStringLiteral("/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // maps prints the device as hex major:minor, each padded to two digits: major 8, minor 1 gives
    // 08:01, and major 259 gives 103.
    const QByteArray wantedDevice = QByteArray::number(major(id.device), 16).rightJustified(2, '0') + ':' +
                                    QByteArray::number(minor(id.device), 16).rightJustified(2, '0');
    const QByteArray wantedInode = QByteArray::number(qulonglong(id.inode));
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[4] == wantedInode && fields[3] == wantedDevice)
            return true;
    }
    return false;
}

bool UsedBy(const QString& proc, const FileId& id) {
    if (SameFile(proc + QStringLiteral("/exe"), id))
        return true;
    const QString fdDir = proc + QStringLiteral("/fd");
    for (const QString& fd : QDir(fdDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (SameFile(fdDir + QLatin1Char('/') + fd, id))
            return true;
    return Mapped(proc, id);
}

}  // namespace

bool FileInUse(const QString& path) {
    struct stat info {};
    // A file that cannot be stat'ed, such as a missing one, counts as not in use.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    const FileId id{info.st_dev, info.st_ino};
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid.front().isDigit() && UsedBy(QStringLiteral("/proc/") + pid, id))
            return true;
    }
    return false;
}
