/*
 * Applies and undoes the XOR chain in place; while scrambling, each output byte is the key for the
 * next byte.
 */
#include "net/scramble.h"

namespace zv {

void ScrambleField(void* buffer, std::size_t length, std::uint8_t seed) {
    if (!buffer) return;
    auto b = static_cast<std::uint8_t*>(buffer);
    std::uint8_t previous = seed;
    for (std::size_t i = 0; i < length; ++i) previous = b[i] ^= previous;
}

void UnscrambleField(void* buffer, std::size_t length, std::uint8_t seed) {
    if (!buffer || length == 0) return;
    auto b = static_cast<std::uint8_t*>(buffer);
    // Runs from the end so each b[i-1] is still scrambled when XORed out: with plain 01 02 and
    // seed 10, the scrambled 11 13 gives 13^11 = 02 and then 11^10 = 01.
    for (std::size_t i = length - 1; i > 0; --i) b[i] ^= b[i - 1];
    b[0] ^= seed;
}

}  // namespace zv
