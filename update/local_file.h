#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <utility>

// A transfer's target, opened without following links: the updater writes
// only into plain files it created itself, never through a link (symbolic or
// hard) that was already there.
class LocalFile {
public:
    // Puts a new empty file at `path`; whatever was there (a link included) is
    // removed, never followed. `modified` becomes its modification time.
    static bool CreateFresh(const QString& path, std::optional<time_t> modified = std::nullopt);
    // Opens an existing plain file with a single name for writing at its end.
    static LocalFile OpenExisting(const QString& path);

    LocalFile() = default;
    LocalFile(LocalFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    LocalFile& operator=(LocalFile&& other) noexcept;
    ~LocalFile();

    explicit operator bool() const { return fd_ >= 0; }
    int64_t Size() const;
    bool Append(const char* data, size_t size);

private:
    explicit LocalFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};
