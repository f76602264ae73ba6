/*
 * Gives tests a scratch folder whose name joins two random_device draws. The folder is created on
 * construction and removed with everything in it on destruction. ReadBytes returns a file's whole
 * contents as a string.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed afterwards.
#include <filesystem>
#include <random>
#include <string>

#include "platform/files.h"

namespace zv::test {

class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("zv_tables_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    auto b = ReadWholeFile(p);
    // A file that cannot be read yields an empty string, just as an empty file does.
    return b ? std::string(b->begin(), b->end()) : std::string();
}

}  // namespace zv::test
