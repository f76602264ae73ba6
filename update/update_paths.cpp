#include "update_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace UpdatePaths {

QString UpdaterFolder() { return QCoreApplication::applicationDirPath(); }

static QString Slashed(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

static bool Escapes(const QString& part) {
    const QString p = Slashed(part);
    if (p.startsWith(QLatin1Char('/')) || (p.size() >= 2 && p[1] == QLatin1Char(':')))
        return true;
    const auto components = p.split(QLatin1Char('/'));
    return components.contains(QStringLiteral(".."));
}

// The last component names the file itself; "." or nothing there would name
// the folder, whose replacement would move the whole folder aside.
static bool NamesAFile(const QString& fileName) {
    const QString last = Slashed(fileName).section(QLatin1Char('/'), -1);
    return !last.isEmpty() && last != QLatin1String(".");
}

bool StaysInside(const QString& localPath, const QString& fileName) {
    return NamesAFile(fileName) && !Escapes(localPath) && !Escapes(fileName);
}

QString FullPath(const QString& folder, const QString& localPath, const QString& fileName) {
    return QDir::cleanPath(folder + QLatin1Char('/') + Slashed(localPath) + QLatin1Char('/') + Slashed(fileName));
}

void CreateFolderOf(const QString& folder, const QString& target) {
    const QString dir = QFileInfo(target).absolutePath();
    if (QFileInfo(dir).isDir())
        return;
    const QString base = QDir::cleanPath(folder);
    if (!dir.startsWith(base + QLatin1Char('/')))
        return;
    QString current = base;
    for (const QString& part : dir.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        current += QLatin1Char('/') + part;
        QDir().mkdir(current);  // failures show up when the target is opened
    }
}

void SweepLeftovers(const QString& folder) {
    // Only the part below the folder counts: an installation whose own path
    // holds ".delete" must not wipe itself out.
    const QDir base(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (base.relativeFilePath(path).contains(QLatin1String(".delete")))
            QFile::remove(path);
    }
}

}  // namespace UpdatePaths
