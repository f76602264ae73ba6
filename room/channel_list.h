#pragma once
// The room's twenty channel slots, kept by the main frame for the room window
// and maintained by the channel list event (its operation in subType).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace zv {

struct ChannelEntry {
    std::uint32_t channelId = 0;  // 0: free slot
    char channelName[32]{};
    char channelPassword[32]{};  // plain; empty when the channel has none
    std::uint8_t pinned = 0;
    std::int16_t iconKind = 0;
};
static_assert(sizeof(ChannelEntry) == 72);

enum ChannelOperation : std::uint8_t {
    kChannelAdd = '4',
    kChannelDelete = '5',
    kChannelRename = '6',
    kChannelFullList = '7',
    kChannelManagers = '8',
};

class ChannelList {
public:
    static constexpr std::size_t kSlots = 20;
    static constexpr int kFullListLength = 1412;

    enum class Outcome {
        Dropped,       // wrong length or unknown operation: nothing changed
        Rows,          // the rows are to be rebuilt
        RowsAndNames,  // also an open management window's channel choice
        Managers,      // a channel's manager list for the management window
    };

    // Applies one channel list event (the whole packet).
    Outcome Apply(const std::uint8_t* packet, std::size_t length);

    std::span<const ChannelEntry, kSlots> entries() const { return slots_; }
    const ChannelEntry* Find(std::uint32_t channelId) const;
    void Clear() { slots_ = {}; }

private:
    ChannelEntry* FindSlot(std::uint32_t channelId);
    ChannelEntry* FreeSlot();
    void ApplyFullList(const std::uint8_t* packet);

    std::array<ChannelEntry, kSlots> slots_{};
};

}  // namespace zv
