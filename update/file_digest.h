#pragma once
#include <QString>
#include <optional>

// MD5 of a whole file as 32 upper-case hexadecimal digits, read 1024 bytes
// at a time; nothing when the file cannot be opened.
std::optional<QString> FileMd5(const QString& path);
