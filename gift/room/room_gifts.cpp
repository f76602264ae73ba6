/*
 * Builds the room's gift parts and routes room messages to the display. The constructor sets up
 * catalogue_, the launcher, the sender, the panel and the display in the order they are declared,
 * so display_ receives a launcher that is already set. It then loads the catalogue from the items
 * directory.
 */
#include "gift/room/room_gifts.h"

#include "platform/code_page.h"
#include "room/room_messages.h"
#include "room/session/copy_read.h"

namespace zv {
namespace {

std::unique_ptr<CEffectLauncher> PlayersBeside(const GlobalConfig& config) {
    // When the caller passes no launcher, effects go to the players in the program directory, with
    // the configured flash address converted to UTF-8.
    return std::make_unique<CEffectLauncher>(config.programDirectory, WideToUtf8(config.flash_url));
}

}  // namespace

RoomGifts::RoomGifts(RoomContext& room, std::unique_ptr<CEffectLauncher> launcher)
    : room_(room),
      effects_(launcher ? std::move(launcher) : PlayersBeside(room.env.config)),
      sender_(room, catalogue_),
      panel_(sender_),
      display_(room, catalogue_, *effects_) {
    LoadCatalogue(room.env.config.ItemsDirectory());  // a missing file leaves the panel empty
}

// The effect thread is stopped before the members are destroyed.
RoomGifts::~RoomGifts() { Stop(); }

bool RoomGifts::OnRoomMessage(unsigned number, std::size_t wParam, const std::uint8_t* copy) {
    switch (number) {
        case RW_GIFT: display_.OnGiftEvent(CopyAt<GiftRecord>(copy, 0)); return true;
        case RW_GIFT_SLOTS:
            // For slots, wParam is the number of records in the block.
            display_.OnGiftSlots(reinterpret_cast<const GiftRecord*>(copy), wParam);
            return true;
        case RW_GIFT_NO_MONEY: display_.OnNoMoney(); return true;
        case RW_LUCKY_GIFT: display_.OnLuckyGift(CopyAt<LuckyGift>(copy, 0)); return true;
        case RW_TREASURE:
        case RW_TREASURE_ALL: display_.OnTreasure(CopyAt<TreasureResult>(copy, 0)); return true;
        default: return false;
    }
}

}  // namespace zv
