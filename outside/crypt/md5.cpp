/*
 * Computes an MD5 digest with OpenSSL and writes each byte as two hex digits, high half first.
 */
#include "outside/crypt/md5.h"

#include <openssl/evp.h>

namespace public_crypt {

std::string Md5Hex(const void* data, std::size_t size, bool upperCase) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data, size, digest, &len, EVP_md5(), nullptr);
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // An MD5 digest is 16 bytes, giving 32 characters.
    for (unsigned i = 0; i < len; ++i) {
        out += digits[digest[i] >> 4];
        out += digits[digest[i] & 15];
    }
    return out;
}

}  // namespace public_crypt
