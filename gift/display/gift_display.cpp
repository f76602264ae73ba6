/*
 * Turns the server's gift, lucky-gift and treasure events into room output: chat lines, a paced
 * gift scroll, a six-slot marquee track, a large-gift view with a siege window, and full-screen
 * effects. OnGiftEvent looks up the catalogue entry and then branches. For the current room it
 * writes lines and shows the large view and effects. For any room it acts on the record's mode: a
 * platform line, a track rebuild, or a treasure refresh. Scroll entries and the large picture are
 * driven by the two window timers that OnTimer receives. The user's switches and the hidden and
 * anonymous rules decide which names and effects appear.
 */
#include "gift/display/gift_display.h"

#include <ctime>

#include "chat/chat_html.h"
#include "chat/text_format.h"
#include "gift/display/gift_pictures.h"
#include "platform/code_page.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

constexpr char16_t kHidden[] = u"--神秘人--";
constexpr char16_t kAnonymous[] = u"神秘人";
constexpr char16_t kEveryone[] = u"大家";
constexpr char16_t kYou[] = u"你";
constexpr char16_t kNoBoxes[] = u"对不起，您目前没有宝箱，当日累计消费1000万币的幸运道具或普通礼物即可获得一个宝箱!";
// Gift number 250 is written with its own private-view text (20), which includes the time taken
// from the record.
constexpr std::uint32_t kChequeGift = 250;

// The name is cut to its fixed field width, widened and escaped before it goes into chat HTML.
std::u16string FieldName(const char* field, std::size_t width) { return EscapeChatText(ToWide(FieldText(field, width))); }

// The four bytes starting at `at` are read little-endian: bytes 10 27 00 00 (hex) give 10000.
std::uint32_t ServerU32(const GiftRecord& g, std::size_t at) {
    return std::uint32_t(g.serverFields[at]) | std::uint32_t(g.serverFields[at + 1]) << 8 |
           std::uint32_t(g.serverFields[at + 2]) << 16 | std::uint32_t(g.serverFields[at + 3]) << 24;
}

// The time the server put into the record (its first reserved u32).
std::int64_t RecordTime(const GiftRecord& g) { return ServerU32(g, 0); }

// "%d-%02d-%02d %02d:%02d" of a cheque's time.
std::u16string ChequeTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, hence the additions.
    return FormatText(u"%d-%02d-%02d %02d:%02d", {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min});
}

}  // namespace

CGiftDisplay::CGiftDisplay(RoomContext& room, const CGiftCatalogue& catalogue, CEffectLauncher& effects)
    : room_(room), catalogue_(catalogue), effects_(effects), siege_(room) {}

// The `now` hook replaces the wall clock when it is set.
std::int64_t CGiftDisplay::Now() const { return now ? now() : static_cast<std::int64_t>(std::time(nullptr)); }

bool CGiftDisplay::OwnTakesPart(const GiftRecord& g) const {
    const std::uint32_t own = room_.users.Own().userId;
    return g.senderId == own || g.targetId == own;
}

void CGiftDisplay::OnGiftEvent(const GiftRecord& g) {
    const std::uint32_t own = room_.users.Own().userId;
    // This runs before the catalogue lookup, so it applies even to gift numbers that the catalogue
    // does not know.
    if (g.senderId == own && g.sendKind == kSendWatchVideo && g.targetId != own) {
        const RoomUser* target = room_.users.Find(g.targetId);
        if (target && target->Has(kOnChargeMic) && watchPrivateVideo) watchPrivateVideo(g.targetId);
    }
    const GiftEntry* gift = catalogue_.FindGift(static_cast<int>(g.giftId));
    // An unknown gift shows nothing at all and changes no track slot.
    if (!gift) return;
    const std::int16_t mode = GiftSlot(g);
    // The mode value also serves as the track slot index, so a mode-1 record both fills slot 1 and
    // triggers the rebuild below.
    if (g.flag29 == 1 && mode >= 0 && mode < static_cast<std::int16_t>(kTrackSlots)) track_[mode] = g;
    // Lines, the large view and effects are only shown for the room the user is in; the mode
    // actions below apply to gifts in any room.
    const bool here = g.roomId == room_.info.roomId;
    if (here) WriteLines(g, *gift);
    if (mode == kPlatformLine) WritePlatformLine(g, *gift);
    else if (mode == kTrackLine) RebuildTrack();
    else if (mode == kTreasureRefresh) room_.Changed();
    if (!here) return;
    // The effect-sound switch stops fireworks, the large-gift sound and flash effects, but not the
    // large view itself.
    const bool quiet = room_.env.userEnv.shiledgifteffectsound;
    if (gift->displayType == kDisplayLargeGift) {
        ShowLarge(g, *gift);
        if (CWndSiegeGift::LaysSiege(*gift, g.count)) siege_.Show(g, *gift, ShownNames(g));
    } else if (gift->displayType > kDisplayFireworksAbove && !quiet) effects_.QueueFireworks();
    if (quiet || (minimized && minimized())) return;
    // The comparison is against the entry's minimum count: with effectMinCount 99, a count of 100
    // plays the effect and a count of 98 does not.
    if (gift->effectId > 0 && static_cast<std::int64_t>(g.count) >= gift->effectMinCount)
        effects_.QueueFlashEffect(gift->effectId);
}

CGiftDisplay::Names CGiftDisplay::NamesFor(const GiftRecord& g) const {
    Names n{FieldName(g.senderName, sizeof g.senderName), FieldName(g.targetName, sizeof g.targetName), g.senderId,
            g.targetId};
    // A hidden sender also gets id 0, which later makes QueueScroll choose text 51, a line without
    // a sender.
    if (Hidden(room_.users.Find(g.senderId))) {
        n.sender = kHidden;
        n.senderId = 0;
    }
    // Only a zero target with no name becomes "everyone"; a named target keeps its name even with
    // id 0.
    if (g.targetId == 0 && n.recipient.empty()) n.recipient = kEveryone;
    return n;
}

bool CGiftDisplay::Hidden(const RoomUser* user) const {
    return user && user->Has(kInvisible) &&
           !HasPrivilegeOver(room_.env.privileges, kPrivSeeInvisible, &room_.users.Own(), user);
}

CGiftDisplay::Names CGiftDisplay::ShownNames(const GiftRecord& g) const {
    Names n = NamesFor(g);
    // The sender and the recipient always see the real name of an anonymous sender.
    if (g.anonymous == 1 && !OwnTakesPart(g)) {
        n.sender = kAnonymous;
        n.senderId = 0;
    }
    return n;
}

void CGiftDisplay::WriteLines(const GiftRecord& g, const GiftEntry& gift) {
    const Names n = ShownNames(g);
    if (OwnTakesPart(g)) WritePrivateLine(g, gift, n);  // the bank keeps these gifts for the spending detail
    QueueScroll(g, gift, n);
}

void CGiftDisplay::WritePrivateLine(const GiftRecord& g, const GiftEntry& gift, const Names& names) {
    const std::uint32_t own = room_.users.Own().userId;
    const std::u16string folder = room_.Folder();
    // The own user's side of the gift is written as "you".
    const std::u16string sender = g.senderId == own ? std::u16string(kYou) : names.sender;
    const std::u16string recipient = g.targetId == own ? std::u16string(kYou) : names.recipient;
    std::u16string line;
    if (g.giftId == kChequeGift) {
        line = room_.env.texts.Format(
            20, {folder, names.senderId, FormatText(u"%s(%u)", {sender, names.senderId}), names.senderId, g.targetId,
                 FormatText(u"%s(%u)", {recipient, g.targetId}), g.targetId, folder, g.count,
                 ChequeTime(RecordTime(g))});
    } else {
        // Text 41 is used when the own user receives the gift and text 19 otherwise; only
        // receiving a gift increments the flashes counter.
        line = room_.env.texts.Format(g.targetId == own ? 41 : 19,
                                      {folder, names.senderId, sender, names.senderId, g.targetId, recipient,
                                       g.targetId, folder, g.count, gift.name, GiftChatPicture(folder, g.giftId)});
        if (g.targetId == own) ++room_.state.flashes;
    }
    room_.lines.Append({2, kPrivateView, line});
    room_.Changed();
}

void CGiftDisplay::QueueScroll(const GiftRecord& g, const GiftEntry& gift, const Names& n) {
    // This switch only stops the scroll; the private line has already been written by WriteLines.
    if (room_.env.userEnv.shiledgiftshow) return;
    const std::u16string folder = room_.Folder();
    const std::u16string picture = GiftChatPicture(folder, g.giftId);
    // The public line always uses text 17, while the scroll line uses text 51 when the sender's id
    // is 0 and text 18 otherwise.
    ScrollEntry e{room_.env.texts.Format(17, {u"", u"", u"", n.senderId, n.sender, n.senderId, u"", u"", u"",
                                              g.targetId, n.recipient, gift.name, picture}),
                  n.senderId == 0
                      ? room_.env.texts.Format(51, {folder, n.recipient, g.targetId, g.count, gift.name, picture})
                      : room_.env.texts.Format(18, {folder, n.sender, n.senderId, n.recipient, g.targetId, g.count,
                                                    gift.name, picture}),
                  g.targetId, g.count, g.giftId};
    QueueScrollEntry(std::move(e));
}

void CGiftDisplay::QueueScrollEntry(ScrollEntry entry) {
    scroll_.push_back(std::move(entry));
    // The timer is started only when the queue goes from empty to one entry; ShowNextScroll stops
    // it once the queue drains.
    if (scroll_.size() == 1) room_.env.loop.SetTimer(room_.window, kGiftScrollTimer, kScrollMs);
}

void CGiftDisplay::OnLuckyGift(const LuckyGift& lucky) {
    const GiftEntry* gift = catalogue_.FindGift(lucky.giftId);
    const RoomUser* user = room_.users.Find(lucky.userId);
    if (!gift || !user) return;  // nothing to tell of a gift or a winner the room does not know
    const bool hidden = Hidden(user);
    const auto line = [&](std::u16string_view name) {
        return room_.env.texts.Format(28, {room_.Folder(), name, hidden ? 0u : lucky.userId, gift->name,
                                           std::uint32_t(lucky.multiple)});
    };
    // The hidden name also puts id 0 into the line.
    const std::u16string name = hidden ? std::u16string(kHidden) : EscapeChatText(user->nicknameWide);
    if (lucky.userId == room_.users.Own().userId) {
        room_.lines.Append({2, kPrivateView, line(kYou)});
        room_.Changed();
    }
    if (room_.env.userEnv.shiledgiftshow) return;
    const std::u16string shown = line(name);
    // The line serves as both the public and the scroll text, and the multiple fills the count
    // slot.
    QueueScrollEntry({shown, shown, lucky.userId, lucky.multiple, lucky.giftId});
}

void CGiftDisplay::ShowNextScroll() {
    // A busy room catches up instead of lagging ever further behind.
    std::size_t n = scroll_.size() > kScrollCatchUp ? scroll_.size() - kScrollCatchUp + 1 : 1;
    while (n-- > 0 && !scroll_.empty()) {
        room_.AppendPublic(scroll_.front().publicLine);
        scrollLine_ = std::move(scroll_.front().scrollLine);
        scroll_.pop_front();
    }
    if (scroll_.empty()) room_.env.loop.KillTimer(room_.window, kGiftScrollTimer);
    room_.Changed();
}

void CGiftDisplay::WritePlatformLine(const GiftRecord& g, const GiftEntry& gift) {
    const std::u16string sender = FieldName(g.senderName, sizeof g.senderName);
    const std::u16string recipient = FieldName(g.targetName, sizeof g.targetName);
    const std::u16string time = GiftTime(Now());
    const PlatformList& platforms = room_.env.platforms;
    // A nonzero reserved2 selects text 48, which names the platforms of both sides; otherwise text
    // 44 uses the room folder.
    std::u16string line =
        g.reserved2 != 0
            ? room_.env.texts.Format(48, {g.senderId, platforms.Name(g.reserved2), sender, g.senderId, g.targetId,
                                          platforms.Name(g.targetPlatform), recipient, g.targetId, g.count, gift.name,
                                          time})
            : room_.env.texts.Format(44, {room_.Folder(), g.senderId, sender, g.senderId, g.targetId, recipient,
                                          g.targetId, g.count, gift.name, time});
    // The platform line goes to both the private view and the public view.
    room_.lines.Append({2, kPrivateView, line});
    room_.AppendPublic(line);
}

std::u16string CGiftDisplay::TrackEntry(const GiftRecord& g, const GiftEntry& gift) const {
    const std::u16string folder = room_.Folder();
    const std::u16string name = FormatText(u"<SPAN style=\"FONT-WEIGHT: bold; FONT-SIZE: 16px; COLOR: #ff6600\">%s</SPAN>",
                                           {gift.name});
    const std::u16string picture = GiftTrackPicture(folder, g.giftId);
    const std::u16string text = SanitizeChatHtml(ToWide(FieldText(g.message, sizeof g.message)));
    const std::u16string recipient = FieldName(g.targetName, sizeof g.targetName);
    // A zero record time falls back to the current clock.
    const std::u16string time = GiftTime(RecordTime(g) ? RecordTime(g) : Now());
    // An anonymous sender is shown as "******" in place of the id.
    if (g.anonymous == 1 && !OwnTakesPart(g))
        return name + FormatText(u"%s<SPAN style=\"FONT-WEIGHT: bold; FONT-SIZE: 16px; COLOR: #8F1093; valign: center\">"
                                 u"%s(%s)&nbsp;&nbsp;送给 %s(%d)&nbsp;&nbsp;%d个%s</SPAN>&nbsp;&nbsp;%s&nbsp;%s&nbsp;&nbsp;",
                                 {picture, kAnonymous, u"******", recipient, g.targetId, g.count, gift.name, time, text});
    return name + FormatText(u"%s<SPAN style=\"FONT-WEIGHT: bold; FONT-SIZE: 16px; COLOR: #8F1093; valign: center\">"
                             u"%s(%d)&nbsp;&nbsp;送给 %s(%d)&nbsp;&nbsp;%d个%s</SPAN>&nbsp;&nbsp;%s&nbsp;%s&nbsp;&nbsp;",
                             {picture, FieldName(g.senderName, sizeof g.senderName), g.senderId, recipient, g.targetId,
                              g.count, gift.name, time, text});
}

void CGiftDisplay::RebuildTrack() {
    std::u16string entries;
    for (const auto& slot : track_)
        if (slot)
            if (const GiftEntry* gift = catalogue_.FindGift(static_cast<int>(slot->giftId)))
                entries += TrackEntry(*slot, *gift);
    // With no filled slots the track is empty, without an empty marquee.
    trackHtml_ = entries.empty() ? std::u16string()
                                 : u"<MARQUEE scrollAmount=2 scrollDelay=2>" + entries + u"</MARQUEE>";
    room_.Changed();
}

void CGiftDisplay::OnGiftSlots(const GiftRecord* records, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::int16_t slot = GiftSlot(records[i]);
        // Records with a slot outside 0..5 are ignored, and the track is rebuilt once, after all
        // the records are stored.
        if (slot >= 0 && slot < static_cast<std::int16_t>(kTrackSlots)) track_[slot] = records[i];
    }
    RebuildTrack();
}

void CGiftDisplay::ShowLarge(const GiftRecord& g, const GiftEntry& gift) {
    large_.push_front(g);
    // Only the ten newest big gifts are kept; the oldest is dropped.
    if (large_.size() > kLargeKept) large_.pop_back();
    // Setting largeGift_ makes LargeGiftHtml show this gift's picture until the timer below clears
    // it after kLargePictureMs.
    largeGift_ = g.giftId;
    room_.env.loop.SetTimer(room_.window, kLargeGiftTimer, kLargePictureMs);
    if (!room_.env.userEnv.shiledgifteffectsound && playSound)
        playSound(FormatText(u"%s/sound/%d.wav", {room_.Folder(), gift.giftId}));
    room_.Changed();
}

std::u16string CGiftDisplay::LargeGiftHtml() const {
    const std::u16string folder = room_.Folder();
    if (largeGift_) return GiftLargePicture(folder, *largeGift_);
    std::u16string html = u"<MARQUEE align=absmiddle vspace=4 scrollAmount=3 scrollDelay=2>";
    for (const GiftRecord& g : large_) {
        const std::u16string sender = g.anonymous == 1 && !OwnTakesPart(g)
                                          ? std::u16string(kAnonymous)
                                          : FormatText(u"%s(%u)", {FieldName(g.senderName, sizeof g.senderName),
                                                                    g.senderId});
        html += FormatText(u"<SPAN style=\"FONT-SIZE: 28px\">%s 送给 %s(%u) ",
                           {sender, FieldName(g.targetName, sizeof g.targetName), g.targetId});
        // The number of pictures is capped: a count of 50 draws 20.
        const int pictures = static_cast<int>(std::min<std::uint32_t>(g.count, kMaxPicturesPerGift));
        for (int i = 0; i < pictures; ++i) html += GiftChatPicture(folder, g.giftId);
        html += FormatText(u"&nbsp;&nbsp;%s <FONT color=#ff6600>%s</FONT></SPAN>&nbsp;&nbsp;&nbsp;&nbsp;",
                           {GiftTime(RecordTime(g)), SanitizeChatHtml(ToWide(FieldText(g.message, sizeof g.message)))});
    }
    return html + u"</MARQUEE>";
}

void CGiftDisplay::OnNoMoney() { room_.SystemLine(u"余额不足,不能赠送礼物!"); }

void CGiftDisplay::OpenTreasureBox() {
    const RoomUser& own = room_.users.Own();
    if (own.treasureBoxes == 0) {
        room_.SystemLine(kNoBoxes);
        return;
    }
    room_.env.handler.SendOpenTreasureBox(room_.info.roomId, own.userId, own.nickname);
}

void CGiftDisplay::OnTreasure(const TreasureResult& r) {
    RoomUser& own = room_.users.Own();
    if (r.userId == own.userId) {
        // The box count is clamped to the 16-bit field, so 70000 becomes 65535.
        own.treasureBoxes = static_cast<std::uint16_t>(std::min<std::uint32_t>(r.boxesLeft, 0xFFFF));
        // Only the own user's counters are updated, but the congratulation line is shown for every
        // opener.
        own.coins = r.coinsAfter;
    }
    room_.SystemLine(FormatText(u"恭喜 %s(%u) 打开宝箱，获得 %u 币！",
                                {ToWide(FieldText(r.nickname, sizeof r.nickname)), r.userId, r.prize}));
    room_.Changed();
}

void CGiftDisplay::OnTimer(unsigned id) {
    // The siege window sees every timer id before the display handles its own two.
    siege_.OnTimer(id);
    if (id == kGiftScrollTimer) ShowNextScroll();
    if (id == kLargeGiftTimer) {
        // The large-picture timer works as a one-shot: it is killed and the picture cleared, and
        // the marquee returns.
        room_.env.loop.KillTimer(room_.window, kLargeGiftTimer);
        largeGift_.reset();
        room_.Changed();
    }
}

void CGiftDisplay::Reset() {
    for (auto& slot : track_) slot.reset();
    trackHtml_.clear();
    scroll_.clear();
    scrollLine_.clear();
    large_.clear();
    largeGift_.reset();
    siege_.Reset();
    // Without a window there are no timers to kill.
    if (room_.window) {
        room_.env.loop.KillTimer(room_.window, kGiftScrollTimer);
        room_.env.loop.KillTimer(room_.window, kLargeGiftTimer);
    }
}

}  // namespace zv
