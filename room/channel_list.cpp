/*
 * Keeps the room's twenty channel slots in step with channel list packets. Apply reads the
 * operation at byte 6 and the channel id at byte 12, then edits one slot or rebuilds all slots
 * from a full list. A slot with id 0 is free, so Find never returns one. A dropped packet changes
 * nothing.
 */
#include "room/channel_list.h"

#include <algorithm>
#include <cstring>

#include "room/room_records.h"

namespace zv {
namespace {

// Add and Rename need the two 32-byte texts after the id, so 16 + 32 + 32 = 80 bytes.
constexpr std::size_t kEntryPacket = 80;  // id at 12, name at 16, password at 48

std::uint32_t U32At(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A 32-byte field whose last byte is kept 0, so it always reads as a text.
void CopyName(char (&to)[32], const std::uint8_t* from) {
    std::memcpy(to, from, sizeof to);
    to[sizeof to - 1] = 0;
}

}  // namespace

const ChannelEntry* ChannelList::Find(std::uint32_t channelId) const {
    if (channelId == 0) return nullptr;
    for (const auto& slot : slots_)
        if (slot.channelId == channelId) return &slot;
    return nullptr;
}

ChannelEntry* ChannelList::FindSlot(std::uint32_t channelId) { return const_cast<ChannelEntry*>(Find(channelId)); }

ChannelEntry* ChannelList::FreeSlot() {
    auto free = std::find_if(slots_.begin(), slots_.end(), [](const ChannelEntry& s) { return s.channelId == 0; });
    return free == slots_.end() ? nullptr : &*free;
}

ChannelList::Outcome ChannelList::Apply(const std::uint8_t* packet, std::size_t length) {
    if (length < 16) return Outcome::Dropped;
    const std::uint8_t op = packet[6];
    const std::uint32_t id = U32At(packet + 12);
    switch (op) {
        case kChannelAdd:
        case kChannelRename: {
            if (length < kEntryPacket) return Outcome::Dropped;
            // With twenty channels already a new one is dropped.
            ChannelEntry* slot = op == kChannelAdd ? FreeSlot() : FindSlot(id);
            // A Rename for an unknown id, or an Add with every slot taken, changes nothing yet
            // still reports RowsAndNames.
            if (slot) {
                slot->channelId = id;
                CopyName(slot->channelName, packet + 16);
                CopyName(slot->channelPassword, packet + 48);
            }
            return Outcome::RowsAndNames;
        }
        case kChannelDelete:
            if (ChannelEntry* slot = FindSlot(id)) *slot = ChannelEntry{};
            return Outcome::Rows;
        case kChannelFullList:
            if (length != kFullListLength) return Outcome::Dropped;
            ApplyFullList(packet);
            return Outcome::Rows;
        case kChannelManagers:
            return length >= 12 + sizeof(ManagerListRecord) ? Outcome::Managers : Outcome::Dropped;
        default:
            return Outcome::Dropped;
    }
}

void ChannelList::ApplyFullList(const std::uint8_t* packet) {
    // Full list layout for 20 slots: ids at 12..91, names at 92..731, passwords at 732..1371,
    // pinned bytes at 1372..1391 and icon bytes at 1392..1411, 1412 bytes in all.
    slots_ = {};
    for (std::size_t i = 0; i < kSlots; ++i) {
        const std::uint32_t id = U32At(packet + 12 + 4 * i);
        // The first id 0 ends the list; the slots after it stay free from the reset above.
        if (id == 0) break;
        ChannelEntry& slot = slots_[i];
        slot.channelId = id;
        CopyName(slot.channelName, packet + 92 + 32 * i);
        CopyName(slot.channelPassword, packet + 732 + 32 * i);
        slot.pinned = packet[1372 + i];
        // The byte is read as signed, so 0xFF becomes -1 in the 16-bit field.
        slot.iconKind = static_cast<std::int8_t>(packet[1392 + i]);
    }
}

}  // namespace zv
