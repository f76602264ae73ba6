#pragma once
// TempCache: one 32-bit value (the time of the last colour bar sent) and the
// file it belongs to; written back when pointed at another file and at the end.
#include <cstdint>
#include <filesystem>

namespace zv {

class TempCache {
public:
    ~TempCache() { Flush(); }

    // Writes the value to the previous file (if any), then takes the new file's
    // value (0 when it is missing or empty).
    void Open(const std::filesystem::path& path);
    std::uint32_t Get() const { return value_; }
    void Set(std::uint32_t value) { value_ = value; }
    // Writes the value to its file now (program end).
    void Flush() const;

private:
    std::filesystem::path path_;
    std::uint32_t value_ = 0;
};

}  // namespace zv
