#pragma once
// Block cipher of the client's enciphered files.
//
// AES in CBC mode with PKCS#7 padding (OpenSSL). The key string and the chain
// string are each zero-padded or cut to the key length (16 bytes) to give the
// AES-128 key and the initial chain block. A file enciphered here is
// deciphered here; nothing else needs to read it.
#include <cstdint>

namespace public_crypt {

class CRijndael {
public:
    CRijndael() = default;
    CRijndael(const char* key, const char* chain, int mode, int keyLength, int blockSize);

    // Keys the object; must be the first operation of an unkeyed object.
    void MakeKey(const char* key, const char* chain, int mode, int keyLength, int blockSize);

    // Return the number of bytes written, or -1 (not keyed, too little room,
    // wrong cipher text).
    int Encrypt(const std::uint8_t* in, int count, std::uint8_t* out, int capacity) const;
    int Decrypt(const std::uint8_t* in, int count, std::uint8_t* out, int capacity) const;

private:
    std::uint8_t key_[16]{};
    std::uint8_t chain_[16]{};
    bool keyed_ = false;
};

// The key string of the client's enciphered files (a build setting).
const char* FileKey();

}  // namespace public_crypt
