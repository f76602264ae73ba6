#pragma once
// Values shared with the login and room servers. Each has exactly one home:
// change one here and on the server side together, never anywhere else.
#include <cstdint>

namespace zv {

// XOR seed of the password-field chain, both directions, every field.
inline constexpr std::uint8_t kScrambleSeed = 0x5C;

// Start value of the CRC-32 that closes every login-server request.
inline constexpr std::uint32_t kPacketCrcStart = 0x3A9D5C27u;

// Upper bound (inclusive) of the two random numbers of a check word; at most
// 31 so each fits five bits and their product eleven.
inline constexpr unsigned kCheckRandomBound = 31;
static_assert(kCheckRandomBound >= 1 && kCheckRandomBound <= 31);

}  // namespace zv
