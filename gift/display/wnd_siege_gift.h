#pragma once
// The siege window over the room. A large-view gift whose catalogue entry
// asks for it (`displayParam1` seconds on screen, from `displayParam2`
// pieces) is shown big with its sender, recipient and count, then goes away.
// Sieges arriving while one is shown wait their turn; a busy room drops the
// oldest waiting ones rather than lag ever further behind.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "gift/catalogue/gift_catalogue.h"
#include "gift/display/gift_names.h"
#include "room/room_records.h"
#include "room/session/room_context.h"

namespace zv {

inline constexpr unsigned kSiegeGiftTimer = 1414;

class CWndSiegeGift {
public:
    static constexpr unsigned kMaxSeconds = 30;
    static constexpr std::size_t kMaxWaiting = 3;
    static constexpr char16_t kCaption[] = u"攻城来袭";

    explicit CWndSiegeGift(RoomContext& room) : room_(room) {}

    // Whether `count` pieces of `gift` lay siege.
    static bool LaysSiege(const GiftEntry& gift, std::uint32_t count);
    void Show(const GiftRecord& g, const GiftEntry& gift, const GiftNames& names);
    // The close button, or the siege's time is up: the next waiting one, else nothing.
    void Close();
    void OnTimer(unsigned id);
    void Reset();

    bool Visible() const { return shown_.has_value(); }
    // The siege view's document body while visible.
    std::u16string Html() const { return shown_ ? shown_->html : std::u16string(); }
    std::size_t Waiting() const { return waiting_.size(); }

private:
    struct Siege {
        std::u16string html;
        unsigned ms;
    };
    void ShowNext();

    RoomContext& room_;
    std::optional<Siege> shown_;
    std::deque<Siege> waiting_;
};

}  // namespace zv
