#pragma once
// CWndDetail, "礼物赠收详细": the gifts received and sent during this room
// visit, rebuilt from the history each time the window opens. Gifts no longer
// in the catalogue are left out.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "gift/bank/detail_list_ctrl.h"
#include "gift/bank/gift_history.h"
#include "room/user_list/room_user.h"

namespace zv {

// A catalogue gift's shown name; nothing for a number not in the catalogue.
using GiftNameFn = std::function<std::optional<std::u16string>(std::uint32_t giftId)>;

class CWndDetail {
public:
    CWndDetail(const GiftHistory& history, const RoomUser& own) : history_(history), own_(own) {}

    void SetGiftNames(GiftNameFn names) { names_ = std::move(names); }

    // Rebuilds both lists and shows the window.
    void Open();
    void Close();
    bool visible() const { return visible_; }

    const CDetailListCtrl& Received() const { return received_; }  // "接收礼物"
    const CDetailListCtrl& Sent() const { return sent_; }          // "赠送礼物"

    std::function<void()> onChanged;

private:
    void Rebuild();
    void Changed();

    const GiftHistory& history_;
    const RoomUser& own_;
    GiftNameFn names_;
    CDetailListCtrl received_{u"赠送者"};
    CDetailListCtrl sent_{u"接收者"};
    bool visible_ = false;
};

}  // namespace zv
