/*
 * Wraps a raw descriptor for transfer targets. CreateFresh makes an empty file and closes it at
 * once. OpenExisting reopens it for appending, after checking that it is still a regular file with
 * a single link.
 */
#include "local_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool LocalFile::CreateFresh(const QString& path, std::optional<time_t> modified) {
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    // O_EXCL makes the open fail if something reappeared at the name after the unlink, instead of
    // opening it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    if (modified) {
        const timespec times[2] = {{*modified, 0}, {*modified, 0}};
        ::futimens(fd, times);
    }
    return ::close(fd) == 0;
}

LocalFile LocalFile::OpenExisting(const QString& path) {
    LocalFile file(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    // When any check fails, `file` goes out of scope and its destructor closes the descriptor. A
    // file with st_nlink of 2 is refused as hard-linked.
    if (!file || ::fstat(file.fd_, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || ::lseek(file.fd_, 0, SEEK_END) < 0)
        return LocalFile();
    return file;
}

LocalFile& LocalFile::operator=(LocalFile&& other) noexcept {
    // The swap hands this object's old descriptor to `other`, whose destructor then closes it.
    std::swap(fd_, other.fd_);
    return *this;
}

LocalFile::~LocalFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

int64_t LocalFile::Size() const {
    struct stat info {};
    return ::fstat(fd_, &info) == 0 ? int64_t(info.st_size) : 0;
}

bool LocalFile::Append(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}
