/*
 * Streams a file through QCryptographicHash and hex-encodes the digest in upper case, so it
 * compares as text with upper-case digests.
 */
#include "file_digest.h"

#include <QCryptographicHash>
#include <QFile>

std::optional<QString> FileMd5(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Md5);
    char chunk[1024];
    for (qint64 n; (n = file.read(chunk, sizeof chunk)) > 0;)
        hash.addData(QByteArrayView(chunk, n));
    return QString::fromLatin1(hash.result().toHex().toUpper());
}
