#pragma once
#include "inet_file.h"

#include <deque>
#include <memory>
#include <mutex>

// The first-in first-out transfer queue; removing a transfer destroys it,
// which cancels it and waits for its worker.
class CInetFiles {
public:
    ~CInetFiles() { Clear(); }
    void Add(std::unique_ptr<CInetFile> transfer);
    CInetFile* Front() const;
    size_t Count() const;
    bool Contains(const CInetFile* transfer) const;
    void Remove(const CInetFile* transfer);
    void Clear();

private:
    mutable std::mutex lock_;
    std::deque<std::unique_ptr<CInetFile>> queue_;
};
