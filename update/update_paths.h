#pragma once
#include <QString>

// Path rules of the updater folder. List paths use backslashes; they are
// turned into this platform's separators here.
namespace UpdatePaths {

// Folder of the running updater executable.
QString UpdaterFolder();

// True when LocalPath/FileName name a file inside the updater folder: neither
// is absolute (or a drive path), no component is "..", and FileName does not
// end in "." or a separator.
bool StaysInside(const QString& localPath, const QString& fileName);

// What a listed target is, judged on the disk as it is now.
enum class Target {
    File,     // a file (present or not) whose path resolves inside the folder
    Outside,  // a component already present is a link leading out of the folder
    Folder,   // an existing folder: replacing it would move the whole folder aside
};
Target Classify(const QString& folder, const QString& fullPath);

// "<folder>/<localPath>/<fileName>" with backslashes as separators.
QString FullPath(const QString& folder, const QString& localPath, const QString& fileName);

// Creates the folder of `target` component by component below `folder`;
// does nothing for a target outside it (the following open then fails).
void CreateFolderOf(const QString& folder, const QString& target);

// Name under which an install moves a file in use aside:
// "<path><seconds since 1970>.delete".
QString MovedAsideName(const QString& path);
// The original name of a file an install moved aside; empty for other names.
QString MovedAsideFrom(const QString& fileName);

// Deletes every file below `folder` that an install moved aside. Folders are
// never removed.
void SweepLeftovers(const QString& folder);

}  // namespace UpdatePaths
