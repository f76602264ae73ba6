#pragma once
// Where a downloaded effect is kept: one flat folder, a file name taken from
// the address's last path segment only when it is a plain effect file name.
// Anything else (folders, "..", hidden names, other extensions) has no place
// in the cache, so a download can never write outside it.
#include <filesystem>
#include <optional>
#include <string_view>

namespace zv {

inline constexpr std::size_t kMaxEffectBytes = 8 * 1024 * 1024;

// The cache file for `url` (http or https) in `cacheDir`, or nothing.
std::optional<std::filesystem::path> EffectCacheFile(std::string_view url, const std::filesystem::path& cacheDir);
// A name of letters, digits, "_", "-" and one "." before gif, webp or png; at most 64 characters.
bool IsEffectFileName(std::string_view name);

}  // namespace zv
