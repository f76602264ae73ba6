#pragma once
// The rules of taking, giving and watching microphones: which mic state and
// right a request needs, the up-mic menu, and whose private mic needs consent.
#include <cstdint>
#include <optional>
#include <vector>

#include "config/tables/privilege_table.h"
#include "room/user_list/room_user.h"
#include "room/user_list/user_menu.h"

namespace zv::media {

// Mic states as the server names them (MicChange::micState).
enum MicState : std::uint8_t {
    kMicOff = 0,
    kMicPublic = 1,
    kMicPrivate = 2,
    kMicSecret = 4,
    kMicQueued = 8,
    kMicCharge = 16,
};
constexpr std::uint32_t kMicBits = 0x1F;
constexpr int kMaxChargeCount = 60000;

// Request kinds of SetMicFor: 1 public, 2 private, 3 secret, 4 queue, 5 charge mic.
struct MicRequest {
    std::uint8_t micState;
    int privilege;  // -1: none needed
};
// The mic state and right a request of `kind` needs, for oneself or for
// another user; nothing when it is not allowed at all.
std::optional<MicRequest> MicRequestFor(int kind, bool self);

// The right needed to take `target` off his mic, nothing when no right will do.
std::optional<int> TakeOffPrivilege(const RoomUser& target);

// Items of the room window's up-mic menu.
enum UpMicMenuId : unsigned {
    ID_MIC_PUBLIC = 34001,
    ID_MIC_PRIVATE,
    ID_MIC_SECRET,
    ID_MIC_QUEUE,
    ID_MIC_LEAVE,
    ID_MIC_CHARGE,  // opens the charge-mic dialog
};
// The menu with its enabled states; `publicFull` when the large-picture
// layout shows users in more than one of its public windows.
std::vector<MenuItem> BuildUpMicMenu(const PrivilegeTable& privileges, const RoomUser& own, bool publicFull);
// The request kind of a menu item (0 for leaving and for the charge mic,
// which asks through its dialog).
int KindOfUpMicItem(unsigned id);

// Whether watching `holder`'s private mic waits for his consent.
bool WatchNeedsConsent(const RoomUser& own, const RoomUser& holder);

}  // namespace zv::media
