#include "update_paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

// The deepest part of `path` already present decides: what is missing below
// it is created as plain folders. A dangling link resolves nowhere.
static bool ResolvesInside(const QString& folder, const QString& path) {
    const QString base = QFileInfo(folder).canonicalFilePath();
    QString present = QDir::cleanPath(path);
    while (!QFileInfo(present).exists() && !QFileInfo(present).isSymLink())
        present = QFileInfo(present).path();
    const QString resolved = QFileInfo(present).canonicalFilePath();
    return !base.isEmpty() && (resolved == base || resolved.startsWith(base + QLatin1Char('/')));
}

Target Classify(const QString& folder, const QString& fullPath) {
    if (!ResolvesInside(folder, fullPath))
        return Target::Outside;
    return QFileInfo(fullPath).isDir() ? Target::Folder : Target::File;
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

QString MovedAsideName(const QString& path) {
    return path + QString::number(QDateTime::currentSecsSinceEpoch()) + QStringLiteral(".delete");
}

QString MovedAsideFrom(const QString& fileName) {
    static const QRegularExpression movedAside(QStringLiteral("^(.+)\\d{10}\\.delete$"));
    return movedAside.match(fileName).captured(1);
}

void SweepLeftovers(const QString& folder) {
    // Linked folders are not entered: what lies behind them is not the installation's.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!MovedAsideFrom(it.fileName()).isEmpty())
            QFile::remove(path);
    }
}

}  // namespace UpdatePaths
