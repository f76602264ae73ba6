/*
 * Builds a gift-history entry for the own user from a raw gift record. The bytes are read through
 * a local copy, and each name is read within its fixed field.
 */
#include "gift/bank/gift_history.h"

#include <cstring>

#include "platform/code_page.h"
#include "room/room_records.h"

namespace zv {

std::optional<GiftHistoryEntry> ReadGiftHistoryEntry(const std::uint8_t* record, std::size_t size,
                                                     std::uint32_t ownId, std::time_t time) {
    GiftRecord gift;
    if (!record || size < sizeof gift) return std::nullopt;
    std::memcpy(&gift, record, sizeof gift);
    // An own id of 0 never matches, so while the own user is unset nothing is recorded, even for
    // records whose ids are 0.
    if (ownId == 0 || (gift.senderId != ownId && gift.targetId != ownId)) return std::nullopt;
    return GiftHistoryEntry{gift.senderId,
                            gift.targetId,
                            gift.giftId,
                            gift.count,
                            time,
                            std::string(FieldText(gift.senderName, sizeof gift.senderName)),
                            std::string(FieldText(gift.targetName, sizeof gift.targetName))};
}

}  // namespace zv
