#pragma once
// MD5 digests as 32 hexadecimal characters.
#include <cstddef>
#include <string>

namespace public_crypt {

std::string Md5Hex(const void* data, std::size_t size, bool upperCase = false);

}  // namespace public_crypt
