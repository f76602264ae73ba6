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
