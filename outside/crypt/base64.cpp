/*
 * Base64 encoding through OpenSSL's EVP_EncodeBlock, plus a wrapper that writes into a caller's
 * buffer.
 */
#include "outside/crypt/base64.h"

#include <openssl/evp.h>

namespace public_crypt {

std::string Base64Encode(const void* data, std::size_t size) {
    // Four characters per started three bytes, plus one for the zero EVP_EncodeBlock writes, which
    // the resize drops. Example: 5 bytes give 8 characters.
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), static_cast<const unsigned char*>(data),
                            static_cast<int>(size));
    out.resize(n);
    return out;
}

void CBase64::Encode(const unsigned char* in, int inLength, char* out, int* outLength) const {
    std::string text = inLength > 0 ? Base64Encode(in, static_cast<std::size_t>(inLength)) : std::string{};
    // Even empty input needs room for the terminating zero.
    if (!out || !outLength || *outLength < static_cast<int>(text.size()) + 1) {
        if (outLength) *outLength = 0;
        return;
    }
    text.copy(out, text.size());
    out[text.size()] = '\0';
    *outLength = static_cast<int>(text.size());
}

}  // namespace public_crypt
