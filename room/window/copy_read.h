#pragma once
// Reading a value from an event copy at any offset (copies are not aligned).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zv {

template <class T>
T At(const std::uint8_t* bytes, std::size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

}  // namespace zv
