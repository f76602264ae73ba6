#pragma once
// The room's gift controller: the catalogue, sending (the gift panel and its
// windows' sender) and display (lines, track, scroll, large view, effects,
// treasure boxes). The room window routes the gift events and timers here.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gift/catalogue/gift_catalogue.h"
#include "gift/display/effect_launcher.h"
#include "gift/display/gift_display.h"
#include "gift/send/gift_sender.h"
#include "gift/send/wnd_gift.h"
#include "room/session/room_context.h"

namespace zv {

class RoomGifts {
public:
    // `launcher`: where effects go (tests pass their own); nothing starts the
    // players beside the program.
    explicit RoomGifts(RoomContext& room, std::unique_ptr<CEffectLauncher> launcher = nullptr);
    ~RoomGifts();

    // The room window's numbered operations of gifts; false when `number` is not one.
    bool OnRoomMessage(unsigned number, std::size_t wParam, const std::uint8_t* copy);
    void OnGiftNotice(const GiftRecord& record) { display_.OnGiftEvent(record); }
    void OnTimer(unsigned id) { display_.OnTimer(id); }
    void Start() { effects_->StartEffectThread(); }
    void Stop() { effects_->StopEffectThread(); }
    void Reset() { display_.Reset(); }

    // Reads gift.conf of `itemsDirectory` in place of what the room started with.
    void LoadCatalogue(const std::filesystem::path& itemsDirectory) { catalogue_.Load(itemsDirectory); }
    const CGiftCatalogue& catalogue() const { return catalogue_; }
    CGiftSender& sender() { return sender_; }
    CWndGift& panel() { return panel_; }
    CGiftDisplay& display() { return display_; }
    CEffectLauncher& effects() { return *effects_; }

private:
    RoomContext& room_;
    CGiftCatalogue catalogue_;
    std::unique_ptr<CEffectLauncher> effects_;
    CGiftSender sender_;
    CWndGift panel_;
    CGiftDisplay display_;
};

}  // namespace zv
