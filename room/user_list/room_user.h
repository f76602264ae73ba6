#pragma once
// One user present in the room, and the row of one channel. The user list
// keeps pointers to both; entries are recycled through the list's pool.
#include <cstdint>
#include <string>

namespace zv {

// userFlags bits the client reads.
enum RoomUserFlag : std::uint32_t {
    kOnPublicMic = 0x01,
    kOnPrivateMic = 0x02,
    kOnSecretMic = 0x04,
    kMicQueued = 0x08,
    kOnChargeMic = 0x10,
    kTempManagerFlag = 0x20,
    kCameraOn = 0x100,
    kMicrophoneOff = 0x200,
    kCameraOff = 0x400,
    kInvisible = 0x800,
    kLordTitle = 0x2000,
    kPartnerTitle = 0x4000,
};
constexpr std::uint32_t kOnAnyMic = kOnPublicMic | kOnPrivateMic | kOnSecretMic | kOnChargeMic;  // 0x17
constexpr std::uint32_t kOnWatchableMic = kOnPrivateMic | kOnSecretMic | kOnChargeMic;          // 0x16
constexpr std::uint32_t kAnyTitle = kLordTitle | kPartnerTitle;

// Row kinds of the list control.
enum RowKind : std::uint8_t { kUserRow = 0, kChannelRow = 9 };

struct RoomUser {
    std::uint8_t rowKind = kUserRow;
    std::uint32_t userId = 0;
    std::uint32_t level = 0;  // 1808 when the id is in the room's special list
    std::uint32_t familyId = 0;
    std::uint32_t value36 = 0;
    std::uint32_t badges = 0;
    std::uint32_t roomRole = 0;
    std::uint32_t ipAddress = 0;  // network byte order
    std::uint32_t bankBalance = 0;  // own user only
    std::uint32_t coins = 0;        // own user only
    std::uint32_t points = 0;       // own user only
    std::uint32_t vestColor = 0;
    std::int32_t micSlot = 0;
    std::int16_t chargeParam1 = 0;
    std::uint16_t chargeParam2 = 0;
    std::int16_t listValue = 0;
    std::uint16_t treasureBoxes = 0;  // own user only
    std::uint16_t flowerCount = 0;
    std::uint32_t channelId = 0;
    std::uint8_t pinnedChannel = 0;
    std::uint32_t sealId = 0;
    std::uint32_t sealExpiry = 0;  // seconds since 1970
    std::uint32_t userFlags = 0;
    std::uint32_t gender = 0;  // 0 female, 1 male
    std::uint32_t profileCode = 0;  // own user only
    std::string nickname;       // code-page bytes, at most 31
    std::string signature;      // code-page bytes, own user only
    std::string familyName;     // code-page bytes
    std::u16string familyNameWide;
    std::u16string nicknameWide;
    std::u16string signatureWide;  // others: empty until queried
    std::u16string locationText;   // empty until queried
    unsigned headImageAsked = 0;
    // Where the user list placed him: the tabs holding his rows (bit per tab)
    // and the sort keys they were placed by, so his rows are found by search.
    std::uint8_t listedTabs = 0;
    std::uint8_t listedPinned = 0;
    std::uint32_t listedChannel = 0;
    std::int32_t listedWeight = 0;

    bool Has(std::uint32_t flags) const { return (userFlags & flags) != 0; }
};

// One used channel slot of the room, as the list shows it.
struct ChannelRow {
    std::uint32_t channelId = 0;
    std::uint8_t pinned = 0;
    int iconKind = 0;  // 0..4
    std::u16string name;
    std::string password;  // code-page bytes, empty when the channel has none
    bool collapsed = false;
};

}  // namespace zv
