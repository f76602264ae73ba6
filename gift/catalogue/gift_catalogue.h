#pragma once
// The gift catalogue read from gift.conf: the gifts by number, the groups
// (tabs of the gift list) in declaration order and the special lists 100..103
// that fill the choosers of the multi-recipient, group-send and room-gift
// windows. Loaded once at start-up; malformed lines are skipped one by one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

// How a gift is shown in the room (displayType).
enum GiftDisplay : int { kDisplayLargeGift = 1, kDisplayFireworksAbove = 10 };

struct GiftEntry {
    int giftId = 0;
    std::u16string name;
    int price = 0;  // coins per piece
    int effectId = 0;  // full-screen effect, 0 = none
    int effectMinCount = 0;
    int displayType = 0;
    int displayParam1 = 0;
    int displayParam2 = 0;
    std::u16string extraText;
    std::u16string remark;  // tooltip note after "备注："
};

struct GiftGroup {
    int groupId = 0;
    std::u16string name;
    std::vector<int> gifts;  // catalogue numbers in order
};

// Special lists of plain gift numbers.
enum GiftList : int {
    kMultiUserList = 100,  // at most 10 numbers
    kGroupSendList = 101,
    kRoomGiftList = 102,
    kGiftList103 = 103,
};

class CGiftCatalogue {
public:
    static constexpr const char* kFileName = "gift.conf";
    static constexpr std::size_t kMaxLine = 1022;
    static constexpr std::size_t kMultiUserListMax = 10;

    // Reads `itemsDirectory`/gift.conf; -1 (catalogue left empty) when it cannot be read.
    int Load(const std::filesystem::path& itemsDirectory);
    void LoadText(std::u16string_view text);
    void Clear();

    const GiftEntry* FindGift(int giftId) const;
    const GiftGroup* FindGroup(int groupId) const;
    // Lists 100..103; any other number is empty.
    const std::vector<int>& GroupList(int listNumber) const;
    const std::vector<GiftGroup>& Groups() const { return groups_; }
    const std::map<int, GiftEntry>& Gifts() const { return gifts_; }

private:
    void ReadLine(std::u16string_view line);
    void ReadGift(std::u16string_view value);
    void ReadGroups(std::u16string_view value);
    void ReadGroupMembers(std::u16string_view value);
    GiftGroup* Group(int groupId);

    std::map<int, GiftEntry> gifts_;
    std::vector<GiftGroup> groups_;
    std::vector<int> lists_[4];
};

}  // namespace zv
