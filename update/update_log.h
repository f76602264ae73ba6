#pragma once
#include <QString>

// Appends `text` as UTF-16LE code units (no BOM, no line break) to
// ./update.log, only when that file already exists.
void AppendUpdateLog(const QString& text);
