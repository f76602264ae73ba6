/*
 * Holds one exclusive, non-blocking flock on a lock file for as long as its descriptor stays open,
 * so a second client's TryAcquire fails while the first one runs.
 */
#include "app/auto_login_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace zv {

bool AutoLoginLock::TryAcquire(const std::filesystem::path& lockFile) {
    // A repeated call keeps the held descriptor instead of opening and locking the file a second
    // time.
    if (fd_ != -1) return true;
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd == -1) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void AutoLoginLock::Release() {
    if (fd_ == -1) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
}

std::filesystem::path AutoLoginLock::DefaultPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::filesystem::path(runtime) / "zorvik-first-sem.lock";
    // Without a runtime folder the user id goes into the name, so users sharing the temporary
    // folder do not block each other.
    return std::filesystem::temp_directory_path() / ("zorvik-first-sem-" + std::to_string(::getuid()) + ".lock");
}

}  // namespace zv
