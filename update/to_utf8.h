#pragma once
// Texts in another encoding (the client's code page, a list's declared one)
// turned into UTF-8 through iconv.
#include <QByteArray>
#include <optional>

// Nothing when the encoding is unknown or the bytes are not valid in it.
std::optional<QByteArray> ToUtf8(const QByteArray& bytes, const char* encoding);
