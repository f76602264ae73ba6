#pragma once
// Snapshots of a video window: one PNG file per picture in the own account's
// snapshot folder, named after the local time.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace zv {

// "<program>/Users/<own id>/snapshot".
std::filesystem::path SnapshotFolder(const std::filesystem::path& programDirectory, std::uint32_t ownId);

// Year, month, day, hour, minute, second, then `random` as four digits.
std::string SnapshotName(const std::tm& local, int random);

// Writes the packed RGB picture as `<folder>/<name>.png`, creating the folder
// level by level. Returns the file's path; `written` says whether it worked.
std::filesystem::path SaveSnapshot(const std::filesystem::path& folder, const std::string& name,
                                   const std::uint8_t* rgb, int width, int height, bool& written);

}  // namespace zv
