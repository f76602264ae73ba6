#pragma once
// "first sem": only the first running client logs in by itself. A lock file
// held with flock() plays the named semaphore; the system drops the lock when
// its holder ends, even by a crash, so no stale lock blocks later starts.
#include <filesystem>

namespace zv {

class AutoLoginLock {
public:
    AutoLoginLock() = default;
    ~AutoLoginLock() { Release(); }
    AutoLoginLock(const AutoLoginLock&) = delete;
    AutoLoginLock& operator=(const AutoLoginLock&) = delete;

    // True when this client now holds the lock (or held it already).
    bool TryAcquire(const std::filesystem::path& lockFile);
    void Release();
    bool Held() const { return fd_ != -1; }

    // The runtime folder of the user (or the temporary folder) + the lock name.
    static std::filesystem::path DefaultPath();

private:
    int fd_ = -1;
};

}  // namespace zv
