#pragma once
// The gifts the own user sent and received during this room visit, in the
// order their events came; the spending detail lists them.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace zv {

struct GiftHistoryEntry {
    std::uint32_t senderId = 0;
    std::uint32_t recipientId = 0;
    std::uint32_t giftId = 0;
    std::uint32_t count = 0;
    std::time_t time = 0;
    std::string senderName;     // code-page bytes
    std::string recipientName;  // code-page bytes
};

// The entry a gift event's record (a GiftRecord's bytes) makes for the own
// user `ownId`: nothing when the record is short or the own user is neither
// sender nor recipient. Names are read within their fields.
std::optional<GiftHistoryEntry> ReadGiftHistoryEntry(const std::uint8_t* record, std::size_t size,
                                                     std::uint32_t ownId, std::time_t time);

class GiftHistory {
public:
    void Add(GiftHistoryEntry entry) { entries_.push_back(std::move(entry)); }
    void Clear() { entries_.clear(); }
    const std::vector<GiftHistoryEntry>& Entries() const { return entries_; }

private:
    std::vector<GiftHistoryEntry> entries_;
};

}  // namespace zv
