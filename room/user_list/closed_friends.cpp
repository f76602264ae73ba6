#include "room/user_list/closed_friends.h"

#include <array>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "config/user/user_files.h"

namespace zv {

std::filesystem::path ClosedFriends::FilePath(const std::filesystem::path& programDirectory, std::uint32_t ownId) {
    return UserFolder(programDirectory, ownId) / "closedfriend.conf";
}

void ClosedFriends::Load(const std::filesystem::path& file) {
    ids_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    for (std::size_t at = 0; at + kFieldSize <= bytes.size(); at += kFieldSize) {
        const char* field = bytes.data() + at;
        const std::size_t len = strnlen(field, kFieldSize);
        std::uint32_t id = 0;
        std::from_chars(field, field + len, id);
        if (id != 0) ids_.insert(id);
    }
}

bool ClosedFriends::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed, so a failed write never leaves half a list.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (std::uint32_t id : ids_) {
            std::array<char, kFieldSize> field{};
            std::to_chars(field.data(), field.data() + field.size() - 1, id);
            out.write(field.data(), field.size());
        }
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temp, file, ec);
    return !ec;
}

bool ClosedFriends::Add(std::uint32_t id) { return id != 0 && ids_.insert(id).second; }

}  // namespace zv
