/*
 * Appends text as raw little-endian UTF-16 to a log in the working folder.
 */
#include "update_log.h"

#include <QFile>
#include <QtEndian>
#include <fcntl.h>
#include <unistd.h>

void AppendUpdateLog(const QString& text) {
    // O_APPEND without O_CREAT: a missing log stays missing.
    const int fd = ::open("update.log", O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    // Each UTF-16 unit becomes two bytes, low byte first, so "A" is written as 41 00.
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        // A failed or zero-byte write stops the loop, and the rest is not written.
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}
