#pragma once
// The enciphered file form of globalconf.ini, platform.dat and the other
// deployment texts: a u32 cipher-text length N, then N bytes of cipher text.
// The file must be exactly N + 4 bytes long.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "outside/crypt/rijndael.h"

namespace zv {

// The cipher object every enciphered file of the client is read and written
// with: a fresh object keyed with the file key.
public_crypt::CRijndael FileCipher();

// The plain text up to its first zero byte, or nothing when the file is
// missing, has the wrong size or does not decipher.
std::optional<std::string> ReadEncipheredTextFile(const std::filesystem::path& path);
// Same for bytes already in memory.
std::optional<std::string> DecipherTextFile(std::string_view fileBytes);

// The whole file image for `plain`.
std::string EncipherTextFile(std::string_view plain);
bool WriteEncipheredTextFile(const std::filesystem::path& path, std::string_view plain);

}  // namespace zv
