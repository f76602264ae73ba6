// Any file image: either rejected or deciphered to a text no longer than its cipher text.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "config/enciphered_text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto plain = zv::DecipherTextFile(bytes)) {
        if (plain->size() > size || plain->find('\0') != std::string::npos) std::abort();
    }
    // Also as plain text put through the writer and read back.
    std::string image = zv::EncipherTextFile(bytes);
    auto back = zv::DecipherTextFile(image);
    if (!back || *back != bytes.substr(0, std::strlen(std::string(bytes).c_str()))) std::abort();
    return 0;
}
