#pragma once
// Whole-file reads and writes. Writes go to a temporary file in the same
// folder first and replace the target only when complete, so a failed write
// never leaves a half file behind.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace zv {

using Bytes = std::vector<std::uint8_t>;

// The most any file the client reads (configuration, data, skin and user
// files, downloads) may hold: far above any real one, so that a damaged file
// (one that never ends, say) is refused instead of filling memory.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// Nothing when the file cannot be read or holds more than kMaxFileBytes.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path);
bool WriteWholeFile(const std::filesystem::path& path, const void* data, std::size_t size);
inline bool WriteWholeFile(const std::filesystem::path& path, std::string_view data) {
    return WriteWholeFile(path, data.data(), data.size());
}
inline bool WriteWholeFile(const std::filesystem::path& path, const Bytes& data) {
    return WriteWholeFile(path, data.data(), data.size());
}

// The running program's own file.
std::filesystem::path ExecutablePath();

}  // namespace zv
