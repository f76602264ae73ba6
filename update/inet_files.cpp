#include "inet_files.h"

#include <algorithm>

void CInetFiles::Add(std::unique_ptr<CInetFile> transfer) {
    std::lock_guard guard(lock_);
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
    return std::any_of(queue_.begin(), queue_.end(), [&](const auto& t) { return t.get() == transfer; });
}

void CInetFiles::Remove(const CInetFile* transfer) {
    std::deque<std::unique_ptr<CInetFile>> removed;
    {
        std::lock_guard guard(lock_);
        for (auto it = queue_.begin(); it != queue_.end();) {
            if (it->get() == transfer) {
                removed.push_back(std::move(*it));
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Destroyed outside the lock: destruction waits for the worker.
}

void CInetFiles::Clear() {
    std::deque<std::unique_ptr<CInetFile>> removed;
    {
        std::lock_guard guard(lock_);
        removed.swap(queue_);
    }
}
