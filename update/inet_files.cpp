/*
 * Owns queued transfers in a deque and mirrors their addresses in a hash set, so Contains answers
 * without walking the queue. One mutex guards both, and each change updates both together. Remove
 * and Clear move ownership out under the lock, so the transfers are destroyed only after it is
 * released.
 */
#include "inet_files.h"

#include <algorithm>

void CInetFiles::Add(std::unique_ptr<CInetFile> transfer) {
    std::lock_guard guard(lock_);
    members_.insert(transfer.get());
    queue_.push_back(std::move(transfer));
}

CInetFile* CInetFiles::Front() const {
    std::lock_guard guard(lock_);
    return queue_.empty() ? nullptr : queue_.front().get();
}

size_t CInetFiles::Count() const {
    std::lock_guard guard(lock_);
    return queue_.size();
}

bool CInetFiles::Contains(const CInetFile* transfer) const {
    std::lock_guard guard(lock_);
    return members_.contains(transfer);
}

void CInetFiles::Remove(const CInetFile* transfer) {
    std::unique_ptr<CInetFile> removed;
    {
        std::lock_guard guard(lock_);
        // A pointer that is unknown or already removed returns here and leaves the queue
        // untouched.
        if (!members_.erase(transfer))
            return;
        // A transfer is queued once; the run removes the front, found at once.
        const auto it = std::find_if(queue_.begin(), queue_.end(), [&](const auto& t) { return t.get() == transfer; });
        removed = std::move(*it);
        queue_.erase(it);
    }
    // Destroyed outside the lock: destruction waits for the worker.
}

void CInetFiles::Clear() {
    std::deque<std::unique_ptr<CInetFile>> removed;
    {
        std::lock_guard guard(lock_);
        removed.swap(queue_);
        members_.clear();
    }
}
