#pragma once
// The per-account folder programDirectory/Users/<account number>/ and its files.
#include <cstdint>
#include <filesystem>

#include "config/user/temp_cache.h"
#include "config/user/user_env.h"

namespace zv {

enum UserFileBits : unsigned { kSaveUserEnv = 1, kSaveTexts = 2, kSaveFont = 4 };

std::filesystem::path UserFolder(const std::filesystem::path& programDirectory, std::uint32_t userId);

// userenv.conf, text.txt, font.conf, in that order, then points `cache` at
// tempCache.dat. Missing files: defaults (userenv.conf) or unchanged fields.
void LoadUserFiles(const std::filesystem::path& programDirectory, std::uint32_t userId, UserEnv& env, TempCache& cache);

// Creates the folder level by level, then writes the files named by `what`.
// Failures are silent; the settings in memory stay as they are.
void SaveUserFiles(const std::filesystem::path& programDirectory, std::uint32_t userId, const UserEnv& env,
                   unsigned what);

}  // namespace zv
