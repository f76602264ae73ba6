#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding) for query texts.
#include <string>

namespace public_crypt {

class CBase64 {
public:
    // Writes the text and a terminating zero into `out`; `outLength` holds the
    // buffer size on entry and the text length on return (0 when it does not fit).
    void Encode(const unsigned char* in, int inLength, char* out, int* outLength) const;
};

std::string Base64Encode(const void* data, std::size_t size);

}  // namespace public_crypt
