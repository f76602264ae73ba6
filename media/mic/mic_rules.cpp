/*
 * Pure rules for the microphone menus: which request and privilege a mic kind maps to, which
 * privilege takes a user off a mic, which up-mic menu items are enabled, and whether watching a
 * mic holder needs consent. The functions share no state. KindOfUpMicItem turns menu ids into the
 * kind numbers that MicRequestFor takes.
 */
#include "media/mic/mic_rules.h"

#include <algorithm>
#include <initializer_list>

#include "room/user_list/privilege_check.h"
#include "room/user_list/room_roles.h"

namespace zv::media {
namespace {

bool OneOf(std::uint32_t v, std::initializer_list<std::uint32_t> list) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

// Going up oneself needs the mic's own privilege, while putting someone else on needs the put-on
// privilege. Kinds 4 and 5 exist only for oneself.
std::optional<MicRequest> MicRequestFor(int kind, bool self) {
    switch (kind) {
        case 1: return MicRequest{kMicPublic, self ? kPrivPublicMic : kPrivPutOnPublicMic};
        case 2: return MicRequest{kMicPrivate, self ? kPrivPrivateMic : kPrivPutOnPrivateMic};
        case 3: return MicRequest{kMicSecret, self ? kPrivSecretMic : kPrivPutOnSecretMic};
        case 4: return self ? std::optional(MicRequest{kMicQueued, -1}) : std::nullopt;
        case 5: return self ? std::optional(MicRequest{kMicCharge, kPrivChargeMic}) : std::nullopt;
        default: return std::nullopt;
    }
}

std::optional<int> TakeOffPrivilege(const RoomUser& target) {
    // A user on the charge mic has no take-off privilege. Public or queued users map to the public
    // one, private users to the private one, and anyone else to the secret one.
    if (target.Has(kOnChargeMic)) return std::nullopt;
    if (target.Has(kOnPublicMic | kMicQueued)) return kPrivTakeOffPublicMic;
    if (target.Has(kOnPrivateMic)) return kPrivTakeOffPrivateMic;
    return kPrivTakeOffSecretMic;
}

std::vector<MenuItem> BuildUpMicMenu(const PrivilegeTable& privileges, const RoomUser& own, bool publicFull) {
    std::vector<MenuItem> menu{
        {ID_MIC_PUBLIC, u"上公麦"},
        {ID_MIC_PRIVATE, u"私麦(仅vip用户可以连接)"},
        {ID_MIC_SECRET, u"密麦(需同意才能连接)"},
        {ID_MIC_CHARGE, u"收费麦(送礼物才能连接)"},
        {0, u""},
        {ID_MIC_QUEUE, u"排  麦"},
        {0, u""},
        {ID_MIC_LEAVE, u"下  麦"},
    };
    // On any mic, only the leave item and the separators stay enabled. When not queued, each mic
    // item follows its privilege and leave is disabled.
    if (own.Has(kOnAnyMic)) {
        for (MenuItem& item : menu) item.enabled = item.id == ID_MIC_LEAVE || item.id == 0;
    } else if (!own.Has(kMicQueued)) {
        menu[0].enabled = HasPrivilege(privileges, kPrivPublicMic, own);
        menu[1].enabled = HasPrivilege(privileges, kPrivPrivateMic, own);
        menu[2].enabled = HasPrivilege(privileges, kPrivSecretMic, own);
        menu[3].enabled = HasPrivilege(privileges, kPrivChargeMic, own);
        menu[7].enabled = false;
    }
    // A full public mic disables its item last, overriding every case above.
    if (publicFull) menu[0].enabled = false;
    return menu;
}

int KindOfUpMicItem(unsigned id) {
    switch (id) {
        // The charge item has no case here and yields 0, like any unknown id.
        case ID_MIC_PUBLIC: return 1;
        case ID_MIC_PRIVATE: return 2;
        case ID_MIC_SECRET: return 3;
        case ID_MIC_QUEUE: return 4;
        default: return 0;
    }
}

bool WatchNeedsConsent(const RoomUser& own, const RoomUser& holder) {
    // The owner watches everybody at once but the staff and the honoured levels.
    if (own.roomRole == kOwner && !OneOf(holder.level, {32, 288, 544, 800, 1056, 1312, 1808, 2112, 2368}))
        return false;
    // Otherwise consent is needed unless the own level is one of these three or the holder's level
    // is 0.
    return !OneOf(own.level, {800, 1056, 1312}) && holder.level != 0;
}

}  // namespace zv::media
