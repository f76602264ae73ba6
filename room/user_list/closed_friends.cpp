/*
 * Keeps the own account's closed-friend ids in a sorted set and moves them to and from a file of
 * 16-byte decimal fields; Load replaces the set, Save rewrites the file from it.
 */
#include "room/user_list/closed_friends.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string>

#include "config/user/user_files.h"
#include "platform/files.h"

namespace zv {

std::filesystem::path ClosedFriends::FilePath(const std::filesystem::path& programDirectory, std::uint32_t ownId) {
    return UserFolder(programDirectory, ownId) / "closedfriend.conf";
}

void ClosedFriends::Load(const std::filesystem::path& file) {
    ids_.clear();
    const auto bytes = ReadWholeFile(file);
    if (!bytes) return;
    // A trailing piece shorter than 16 bytes is ignored.
    for (std::size_t at = 0; at + kFieldSize <= bytes->size(); at += kFieldSize) {
        const char* field = reinterpret_cast<const char*>(bytes->data()) + at;
        // The length stops at the first zero byte or at 16, so an unpadded full field still
        // parses.
        const std::size_t len = strnlen(field, kFieldSize);
        std::uint32_t id = 0;
        // On non-digit text from_chars leaves id at 0, so such fields are skipped.
        std::from_chars(field, field + len, id);
        if (id != 0) ids_.insert(id);
    }
}

bool ClosedFriends::Save(const std::filesystem::path& file) const {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::string bytes;
    for (std::uint32_t id : ids_) {
        std::array<char, kFieldSize> field{};
        // Only 15 bytes are written into, so each field keeps a zero byte; a u32 needs at most 10
        // digits.
        std::to_chars(field.data(), field.data() + field.size() - 1, id);
        bytes.append(field.data(), field.size());
    }
    return WriteWholeFile(file, bytes);
}

// Id 0 is refused, and a repeat returns false.
bool ClosedFriends::Add(std::uint32_t id) { return id != 0 && ids_.insert(id).second; }

}  // namespace zv
