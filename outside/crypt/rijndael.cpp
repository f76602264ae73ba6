/*
 * Wraps OpenSSL AES-128-CBC with PKCS#7 padding. Each call builds a fresh context, so the object
 * keeps only the padded key and chain block, and every call starts from the same chain.
 */
#include "outside/crypt/rijndael.h"

#include <cstring>
#include <memory>
#include <openssl/evp.h>

namespace public_crypt {
namespace {

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

void PadCopy(std::uint8_t (&dst)[16], const char* src) {
    std::memset(dst, 0, sizeof dst);
    // Copies at most 16 bytes, up to the first zero; shorter strings are zero-padded.
    if (src) std::memcpy(dst, src, strnlen(src, sizeof dst));
}

int Run(bool encrypt, const std::uint8_t* key, const std::uint8_t* iv, const std::uint8_t* in, int count,
        std::uint8_t* out) {
    Ctx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) return -1;
    int n = 0, tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out, &n, in, count) != 1) return -1;
    if (EVP_CipherFinal_ex(ctx.get(), out + n, &tail) != 1) return -1;
    // Encrypting counts the added padding; decrypting drops it, and bad padding fails
    // EVP_CipherFinal_ex, giving -1.
    return n + tail;
}

}  // namespace

CRijndael::CRijndael(const char* key, const char* chain, int mode, int keyLength, int blockSize) {
    MakeKey(key, chain, mode, keyLength, blockSize);
}

// Mode, key length and block size are ignored: the cipher is always AES-128-CBC.
void CRijndael::MakeKey(const char* key, const char* chain, int, int, int) {
    PadCopy(key_, key);
    PadCopy(chain_, chain);
    keyed_ = true;
}

int CRijndael::Encrypt(const std::uint8_t* in, int count, std::uint8_t* out, int capacity) const {
    // PKCS#7 always adds 1..16 bytes.
    if (!keyed_ || count < 0 || capacity < (count / 16 + 1) * 16) return -1;
    return Run(true, key_, chain_, in, count, out);
}

int CRijndael::Decrypt(const std::uint8_t* in, int count, std::uint8_t* out, int capacity) const {
    // Cipher text must be whole blocks. The extra block of room covers what OpenSSL may write
    // before the padding is stripped.
    if (!keyed_ || count <= 0 || count % 16 != 0 || capacity < count + 16) return -1;
    return Run(false, key_, chain_, in, count, out);
}

const char* FileKey() { return ZV_FILE_KEY; }

}  // namespace public_crypt
