/*
 * Holds the charge-mic dialog's state. Open lists the catalogue's payable gifts in group order,
 * each once, and sets the defaults. OnOk turns the typed count into an int and asks RoomMics for
 * the mic, closing only when RoomMics agrees. Every change calls onChanged for the view.
 */
#include "media/mic/wnd_charge_mic.h"

#include <algorithm>
#include <limits>

#include "gift/send/gift_count.h"
#include "gift/send/gift_sender.h"
#include "media/mic/room_mics.h"

namespace zv::media {
namespace {

bool PaysForAMic(int giftId) {
    switch (giftId) {
        case kSealGift:
        case kRemoveSealGift:
        case kChequeGift:
        case kMultiUserGift: return false;
        // Ids above 65535 are left out because the mic request carries the gift in 16 bits.
        default: return giftId > 0 && giftId <= std::numeric_limits<std::uint16_t>::max() &&
                        (giftId < kFirstRoomGift || giftId > kLastRoomGift);
    }
}

}  // namespace

void CWndChargeMic::Open() {
    gifts_.clear();
    for (const GiftGroup& group : catalogue_.Groups())
        for (int id : group.gifts) {
            const GiftEntry* gift = catalogue_.FindGift(id);
            // A gift listed under several groups keeps its first group only.
            const bool listed = std::any_of(gifts_.begin(), gifts_.end(), [id](auto& g) { return g.giftId == id; });
            if (gift && PaysForAMic(id) && !listed) gifts_.push_back({id, group.name, gift->name, gift->price});
        }
    // With no payable gift, giftId is 0, and OnOk finds nothing offered and does nothing.
    giftId = gifts_.empty() ? 0 : gifts_.front().giftId;
    count = u"1";
    visible_ = true;
    Changed();
}

void CWndChargeMic::Close() {
    visible_ = false;
    Changed();
}

void CWndChargeMic::OnOk() {
    if (!visible_) return;
    const bool offered = std::any_of(gifts_.begin(), gifts_.end(), [this](auto& g) { return g.giftId == giftId; });
    if (!offered) return;
    const std::int64_t typed = TypedNumber(count);
    // Out of int's range is as wrong as any other count outside 1..60000.
    const int pieces = typed > kMaxChargeCount ? kMaxChargeCount + 1 : int(std::max<std::int64_t>(typed, 0));
    if (mics_.RequestChargeMic(giftId, pieces)) Close();
}

void CWndChargeMic::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv::media
