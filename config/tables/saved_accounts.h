#pragma once
// The remembered logins (music.pak): a u32 record length N, then records of N
// bytes, each one SavedLogin enciphered on its own. Most recent first; at most
// ten are written.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "config/tables/saved_login.h"

namespace zv {

class SavedAccounts {
public:
    static constexpr std::size_t kMaxWritten = 10;

    // Replaces the list with the file's records; reading stops at the first
    // record that is cut or does not decipher, keeping those before it.
    bool Load(const std::filesystem::path& path);
    void Parse(std::string_view fileBytes);

    const SavedLogin* Find(std::uint32_t accountNumber) const;
    std::vector<std::uint32_t> AccountNumbers() const;
    const std::vector<SavedLogin>& Entries() const { return entries_; }
    // Removes any record of the same account, then inserts `login` first.
    void PutFront(const SavedLogin& login);

    // The file image of the first ten records (empty for an empty list).
    std::string Serialize() const;
    bool Write(const std::filesystem::path& path) const;
    // Empties the list and deletes the file.
    void Clear(const std::filesystem::path& path);
    static void DeleteFile(const std::filesystem::path& path);
    void ClearList() { entries_.clear(); }

private:
    std::vector<SavedLogin> entries_;
};

}  // namespace zv
