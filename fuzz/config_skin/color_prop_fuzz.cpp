// colorProp.cfg text.
#include <cstddef>
#include <cstdint>

#include "config/skin/skin_colours.h"

// Parses arbitrary bytes as colour text, then reads keys 0 to 31 against whatever the parse left.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::SkinColours colours;
    colours.LoadText({reinterpret_cast<const char*>(data), size});
    for (int key = 0; key < 32; ++key) (void)colours.Colour(key);
    return 0;
}
