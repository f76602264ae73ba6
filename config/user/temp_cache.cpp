/*
 * Stores TempCache's single value as four bytes; Open flushes to the old path before taking the
 * new one, so each value goes back to the file it came from.
 */
#include "config/user/temp_cache.h"

#include "platform/files.h"

namespace zv {

void TempCache::Flush() const {
    if (path_.empty()) return;
    std::uint8_t bytes[4];
    // Low byte first: 0x01020304 is stored as 04 03 02 01, and Open reads it back the same way.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value_ >> (8 * i));
    WriteWholeFile(path_, bytes, sizeof bytes);
}

void TempCache::Open(const std::filesystem::path& path) {
    Flush();
    path_ = path;
    value_ = 0;
    auto bytes = ReadWholeFile(path);
    if (!bytes || bytes->size() < 4) return;  // a short file holds no value
    for (int i = 0; i < 4; ++i) value_ |= std::uint32_t((*bytes)[i]) << (8 * i);
}

}  // namespace zv
