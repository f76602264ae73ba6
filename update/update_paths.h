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

// "<folder>/<localPath>/<fileName>" with backslashes as separators.
QString FullPath(const QString& folder, const QString& localPath, const QString& fileName);

// Creates the folder of `target` component by component below `folder`;
// does nothing for a target outside it (the following open then fails).
void CreateFolderOf(const QString& folder, const QString& target);

// Deletes every file below `folder` whose path below it contains ".delete".
void SweepLeftovers(const QString& folder);

}  // namespace UpdatePaths
