#pragma once
#include <QString>

// True when a running process has the file open, mapped or as its
// executable. Files in use are moved aside instead of deleted, so a running
// program keeps a visible name for the file it still holds.
bool FileInUse(const QString& path);
