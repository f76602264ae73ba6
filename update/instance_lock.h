#pragma once
#include <QString>

// The single-instance lock: a file in the temporary folder named from the
// product name, held with flock() until the process ends (the system drops
// it when the process dies, so a crash leaves no stale lock).
class InstanceLock {
public:
    explicit InstanceLock(const QString& productName);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another updater of this product holds the lock.
    bool Acquired() const { return fd_ >= 0; }
    static QString PathFor(const QString& productName);

private:
    int fd_ = -1;
};
