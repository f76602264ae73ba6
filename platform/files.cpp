/*
 * Reads whole files into memory under a size cap. Writes whole files through a per-process
 * temporary file that is flushed to disk and then renamed over the target. Also finds the running
 * executable by reading the /proc link.
 */
#include "platform/files.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zv {

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    Bytes data;
    std::uint8_t buf[65536];
    size_t n;
    // The loop can read one buffer past the cap, and the size check after it refuses the file: a
    // file of exactly 64 MiB is read, but one byte more fails.
    while (data.size() <= kMaxFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.insert(data.end(), buf, buf + n);
    const bool failed = std::ferror(f) != 0 || data.size() > kMaxFileBytes;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

bool WriteWholeFile(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::filesystem::path tmp = path;
    // The pid suffix keeps two processes writing the same target from sharing one temporary file.
    tmp += ".tmp" + std::to_string(getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        // A failed or zero-byte write stops the loop, and the nonzero `left` then marks the write
        // as failed.
        if (w <= 0) break;
        p += w;
        left -= static_cast<size_t>(w);
    }
    // The data is synced before the rename, so the name never points at contents still unwritten.
    const bool ok = left == 0 && ::fsync(fd) == 0;
    ::close(fd);
    // On any failure the temporary file is removed and the target keeps its old contents.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Empty when the link cannot be read.
    return ec ? std::filesystem::path{} : p;
}

}  // namespace zv
