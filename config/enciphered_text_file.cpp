/*
 * Reads and writes files made of a four-byte cipher-text length followed by that many bytes,
 * enciphered with a fresh Rijndael object keyed by the file key. Reading checks the length against
 * the file size, deciphers into a buffer with 17 spare bytes and keeps text up to the first zero
 * byte. Writing builds the same layout.
 */
#include "config/enciphered_text_file.h"

#include <cstring>
#include <vector>

#include "platform/files.h"

namespace zv {

public_crypt::CRijndael FileCipher() {
    const char* key = public_crypt::FileKey();
    return public_crypt::CRijndael(key, key, 0, 16, 16);
}

std::optional<std::string> DecipherTextFile(std::string_view file) {
    if (file.size() < 4) return std::nullopt;
    std::uint32_t n = 0;
    std::memcpy(&n, file.data(), 4);  // little-endian on every platform we build for
    // Rejects a zero length; the upper bound keeps n + 17 and the int casts within range.
    if (file.size() - 4 != n || n == 0 || n > 0x7FFFFFF0u) return std::nullopt;
    std::vector<std::uint8_t> plain(static_cast<std::size_t>(n) + 17);
    int got = FileCipher().Decrypt(reinterpret_cast<const std::uint8_t*>(file.data() + 4), static_cast<int>(n),
                                   plain.data(), static_cast<int>(plain.size()));
    if (got < 0) return std::nullopt;
    const char* text = reinterpret_cast<const char*>(plain.data());
    // strnlen stops at the first zero byte, so anything after it in the deciphered output is
    // dropped.
    return std::string(text, strnlen(text, static_cast<std::size_t>(got)));
}

std::optional<std::string> ReadEncipheredTextFile(const std::filesystem::path& path) {
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return DecipherTextFile({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
}

std::string EncipherTextFile(std::string_view plain) {
    // Leaves room for the length field and up to 16 bytes beyond the plain text.
    std::string out(4 + plain.size() + 16, '\0');
    int n = FileCipher().Encrypt(reinterpret_cast<const std::uint8_t*>(plain.data()), static_cast<int>(plain.size()),
                                 reinterpret_cast<std::uint8_t*>(out.data() + 4), static_cast<int>(out.size() - 4));
    // A failed encipher gives an empty image, which WriteEncipheredTextFile treats as failure
    // without writing.
    if (n < 0) return {};
    const std::uint32_t len = static_cast<std::uint32_t>(n);
    std::memcpy(out.data(), &len, 4);
    out.resize(4 + len);
    return out;
}

bool WriteEncipheredTextFile(const std::filesystem::path& path, std::string_view plain) {
    std::string image = EncipherTextFile(plain);
    return !image.empty() && WriteWholeFile(path, image);
}

}  // namespace zv
