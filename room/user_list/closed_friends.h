#pragma once
// The closed-friend list (密友) of the own account: user ids kept in
// Users/<own id>/closedfriend.conf as 16-byte fields of decimal text padded
// with zero bytes.
#include <cstdint>
#include <filesystem>
#include <set>

namespace zv {

class ClosedFriends {
public:
    static constexpr std::size_t kFieldSize = 16;

    static std::filesystem::path FilePath(const std::filesystem::path& programDirectory, std::uint32_t ownId);

    // Replaces the list with the file's ids (id 0 and repeats skipped); a
    // missing, unreadable or oversized file (over kMaxFileBytes) gives an
    // empty list.
    void Load(const std::filesystem::path& file);
    // Rewrites the file whole, creating the folders; false when it cannot be written.
    bool Save(const std::filesystem::path& file) const;

    // True when the id was not a friend yet.
    bool Add(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return ids_.contains(id); }
    const std::set<std::uint32_t>& Ids() const { return ids_; }
    void Clear() { ids_.clear(); }

private:
    std::set<std::uint32_t> ids_;
};

}  // namespace zv
