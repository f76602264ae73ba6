#pragma once
// Reading a field of an event copy at its offset; copies are byte arrays
// without alignment, so every field is copied out.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zv {

template <class T>
T CopyAt(const std::uint8_t* bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

}  // namespace zv
