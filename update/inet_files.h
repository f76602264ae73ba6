#pragma once
#include "inet_file.h"

#include <deque>
#include <memory>
#include <mutex>
#include <unordered_set>

// The first-in first-out transfer queue; removing a transfer destroys it,
// which cancels it and waits for its worker. Every operation the run repeats
// per message or per file (Front, Contains, removing the front) takes
// constant time, whatever the list's length.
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
    std::unordered_set<const CInetFile*> members_;
};
