/*
 * Holds the remembered logins in memory, most recent first, and converts them to and from the file
 * image. The image is a 4-byte record length in host byte order, followed by fixed-length records
 * that are each enciphered separately with FileCipher. Parse fills entries_ from such an image and
 * Serialize builds one. Load and Write add the file reading and writing, and PutFront moves a
 * login to the front.
 */
#include "config/tables/saved_accounts.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "config/enciphered_text_file.h"
#include "platform/files.h"

namespace zv {
namespace {

// Size of Serialize's encipher output buffer, and the largest record length Parse accepts.
constexpr int kCipherBuffer = 256;

}  // namespace

bool SavedAccounts::Load(const std::filesystem::path& path) {
    // Cleared before reading, so an unreadable file leaves an empty list.
    entries_.clear();
    auto bytes = ReadWholeFile(path);
    if (!bytes) return false;
    Parse({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    return true;
}

void SavedAccounts::Parse(std::string_view file) {
    entries_.clear();
    // Fewer than four bytes hold no length, so the list stays empty.
    if (file.size() < 4) return;
    std::uint32_t n = 0;
    std::memcpy(&n, file.data(), 4);
    // A record never enciphers into more than the writer's buffer; 0 would never advance.
    if (n == 0 || n > kCipherBuffer) return;
    auto cipher = FileCipher();
    std::uint8_t plain[kCipherBuffer + 17];
    // Loops while a whole record remains. With n = 56 and a 124-byte file, records are read at
    // offsets 4 and 60. That leaves 8 bytes, which are ignored.
    for (std::size_t at = 4; file.size() - at >= n; at += n) {
        int got = cipher.Decrypt(reinterpret_cast<const std::uint8_t*>(file.data() + at), static_cast<int>(n), plain,
                                 sizeof plain);
        // A failed decipher stops reading but keeps the records already parsed.
        if (got < 0) return;
        entries_.push_back(SavedLogin::Parse(plain, static_cast<std::size_t>(got)));
    }
}

const SavedLogin* SavedAccounts::Find(std::uint32_t accountNumber) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const SavedLogin& s) { return s.accountNumber == accountNumber; });
    return it == entries_.end() ? nullptr : &*it;
}

std::vector<std::uint32_t> SavedAccounts::AccountNumbers() const {
    std::vector<std::uint32_t> ids;
    for (const auto& s : entries_) ids.push_back(s.accountNumber);
    return ids;
}

void SavedAccounts::PutFront(const SavedLogin& login) {
    std::erase_if(entries_, [&](const SavedLogin& s) { return s.accountNumber == login.accountNumber; });
    entries_.insert(entries_.begin(), login);
}

std::string SavedAccounts::Serialize() const {
    std::string out;
    auto cipher = FileCipher();
    std::uint8_t sealed[kCipherBuffer];
    // Only the first kMaxWritten entries, the most recent ones, are written.
    const std::size_t count = std::min(entries_.size(), kMaxWritten);
    for (std::size_t i = 0; i < count; ++i) {
        auto image = entries_[i].Serialize();
        int n = cipher.Encrypt(image.data(), static_cast<int>(image.size()), sealed, sizeof sealed);
        // Any encipher failure discards the whole image instead of returning part of the list.
        if (n <= 0) return {};
        // The length is taken from the first record only. Parse reads every record with this one
        // length, so all records must encipher to the same size.
        if (out.empty()) {
            const std::uint32_t len = static_cast<std::uint32_t>(n);
            out.append(reinterpret_cast<const char*>(&len), 4);
        }
        out.append(reinterpret_cast<const char*>(sealed), static_cast<std::size_t>(n));
    }
    return out;
}

bool SavedAccounts::Write(const std::filesystem::path& path) const {
    // Written whole through a temporary file, so a failed write keeps the old list.
    std::string image = Serialize();
    // An empty image from a non-empty list means enciphering failed. An empty list writes an empty
    // file.
    if (image.empty() && !entries_.empty()) return false;
    return WriteWholeFile(path, image);
}

void SavedAccounts::Clear(const std::filesystem::path& path) {
    entries_.clear();
    DeleteFile(path);
}

void SavedAccounts::DeleteFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload reports failure without throwing. The result is dropped, so a
    // missing file is not treated as an error.
    std::filesystem::remove(path, ec);
}

}  // namespace zv
