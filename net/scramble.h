#pragma once
// The reversible XOR chain over password fields on the wire:
// c[0] = p[0] ^ seed, c[i] = p[i] ^ c[i-1]. Null buffers are ignored.
#include <cstddef>
#include <cstdint>

#include "net/wire_constants.h"

namespace zv {

void ScrambleField(void* buffer, std::size_t length, std::uint8_t seed = kScrambleSeed);
void UnscrambleField(void* buffer, std::size_t length, std::uint8_t seed = kScrambleSeed);

}  // namespace zv
