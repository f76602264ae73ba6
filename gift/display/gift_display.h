#pragma once
// What the room shows of the gifts the server announces: the gift lines in
// the chat views (paced through the gift scroll), the six-slot track above
// the private view, the large-gift view with its siege window, the full-screen
// effects through the launcher, treasure boxes, and the user's switches that suppress them.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gift/catalogue/gift_catalogue.h"
#include "gift/display/effect_launcher.h"
#include "gift/display/gift_names.h"
#include "gift/display/wnd_siege_gift.h"
#include "room/room_records.h"
#include "room/session/room_context.h"

namespace zv {

enum GiftDisplayTimer : unsigned { kGiftScrollTimer = 1412, kLargeGiftTimer = 1413 };

// What the server put into a gift event's record beyond the request.
enum GiftEventMode : std::int16_t { kPlatformLine = 0, kTrackLine = 1, kTreasureRefresh = 4 };

// The 56-byte treasure-box result (events 118 and 120).
struct TreasureResult {
    std::uint32_t userId;
    std::uint32_t roomId;
    char nickname[32];
    std::uint32_t prize;       // coins won
    std::uint32_t boxesLeft;   // the opener's boxes after this one
    std::uint32_t coinsAfter;  // the opener's coins after the prize
    std::uint32_t reserved;
};
static_assert(sizeof(TreasureResult) == 56);

// A lucky gift's bonus (event 114): `userId` sent `giftId` and won `multiple`
// times its price.
struct LuckyGift {
    std::uint32_t roomId;
    std::uint32_t userId;
    std::uint16_t giftId;
    std::uint16_t multiple;
    std::uint32_t prize;  // coins paid out
};
static_assert(sizeof(LuckyGift) == 16);

class CGiftDisplay {
public:
    static constexpr std::size_t kTrackSlots = 6;
    static constexpr unsigned kScrollMs = 1000;
    static constexpr std::size_t kScrollCatchUp = 20;  // beyond this many waiting, a tick shows several
    static constexpr unsigned kLargePictureMs = 4000;
    static constexpr std::size_t kLargeKept = 10;
    static constexpr int kMaxPicturesPerGift = 20;

    CGiftDisplay(RoomContext& room, const CGiftCatalogue& catalogue, CEffectLauncher& effects);

    // Rule E: a gift event (23) or a gift notice (229).
    void OnGiftEvent(const GiftRecord& record);
    // Event 16: records whose slot is 0..5 replace that track slot.
    void OnGiftSlots(const GiftRecord* records, std::size_t count);
    // Event 114: the bonus line, in the private view for the own win, through the gift scroll for all.
    void OnLuckyGift(const LuckyGift& lucky);
    // Event 22: the server refused a gift for lack of coins.
    void OnNoMoney();
    // Events 118 and 120.
    void OnTreasure(const TreasureResult& result);
    // The treasure-box button.
    void OpenTreasureBox();
    void OnTimer(unsigned id);
    // A new visit: track, scroll and large view emptied.
    void Reset();

    const std::u16string& TrackHtml() const { return trackHtml_; }
    const std::u16string& ScrollLine() const { return scrollLine_; }
    std::size_t ScrollWaiting() const { return scroll_.size(); }
    // The large-gift view: the marquee of recent big gifts, or a gift's large picture.
    std::u16string LargeGiftHtml() const;
    std::optional<std::uint32_t> LargeGiftShown() const { return largeGift_; }
    bool HasLargeGifts() const { return !large_.empty(); }
    const std::optional<GiftRecord>& TrackSlot(std::size_t i) const { return track_[i]; }
    CWndSiegeGift& siege() { return siege_; }

    // Filled by the room: is the main window minimized; watch a private mic's
    // video; play a gift's sound file; the wall clock (seconds since 1970).
    std::function<bool()> minimized;
    std::function<void(std::uint32_t userId)> watchPrivateVideo;
    std::function<void(const std::u16string& path)> playSound;
    std::function<std::int64_t()> now;

private:
    struct ScrollEntry {
        std::u16string publicLine;
        std::u16string scrollLine;
        std::uint32_t recipientId, count, giftId;
    };
    using Names = GiftNames;

    Names NamesFor(const GiftRecord& g) const;
    // An invisible user the own user has no right to see.
    bool Hidden(const RoomUser* user) const;
    // NamesFor, with an anonymous sender hidden from those the gift does not involve.
    Names ShownNames(const GiftRecord& g) const;
    void WriteLines(const GiftRecord& g, const GiftEntry& gift);
    void WritePrivateLine(const GiftRecord& g, const GiftEntry& gift, const Names& n);
    void QueueScroll(const GiftRecord& g, const GiftEntry& gift, const Names& n);
    void QueueScrollEntry(ScrollEntry entry);
    void WritePlatformLine(const GiftRecord& g, const GiftEntry& gift);
    void RebuildTrack();
    std::u16string TrackEntry(const GiftRecord& g, const GiftEntry& gift) const;
    void ShowLarge(const GiftRecord& g, const GiftEntry& gift);
    void StartEffects(const GiftRecord& g, const GiftEntry& gift);
    void ShowNextScroll();
    bool OwnTakesPart(const GiftRecord& g) const;
    std::int64_t Now() const;

    RoomContext& room_;
    const CGiftCatalogue& catalogue_;
    CEffectLauncher& effects_;
    std::optional<GiftRecord> track_[kTrackSlots];
    std::u16string trackHtml_;
    std::deque<ScrollEntry> scroll_;
    std::u16string scrollLine_;
    std::deque<GiftRecord> large_;  // newest first
    std::optional<std::uint32_t> largeGift_;
    CWndSiegeGift siege_;
};

}  // namespace zv
