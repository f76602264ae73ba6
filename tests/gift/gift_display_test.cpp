// Gift events in a room window: the lines for sender, recipient and
// bystander, the gift scroll's pacing, the track, the large-gift view and its
// siege window, lucky-gift bonuses, the effects with the user's switches,
// treasure boxes, and the launcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "gift/display/gift_pictures.h"
#include "tests/room_window/room_fixture.h"

namespace zv::testing {
namespace {

// A room with four users filled in. The launcher's starts are recorded rather than run, and the
// window's minimized state and clock are under the test's control.
struct GiftDisplayTest : RoomFixture {
    std::vector<EffectCommand> started;
    bool minimized = false;

    GiftDisplayTest() {
        // GiftTime renders in local time, so UTC makes the expected "11-14 22:13" hold on any
        // machine.
        setenv("TZ", "UTC", 1);
        FillRoom(4);
        gifts().Stop();  // the test runs the launcher's passes itself
        // Effect programs are never started. Their commands collect in `started` for Effects() to
        // return.
        gifts().effects().SetStarter([this](const EffectCommand& c) { started.push_back(c); });
        gifts().display().minimized = [this] { return minimized; };
        gifts().display().now = [] { return std::int64_t(1700000000); };  // 11-14 22:13 UTC
    }
    RoomGifts& gifts() { return room->gifts(); }
    UserEnv& userEnvOf() { return parts.userEnv; }

    // Builds an ordinary gift (send kind 2) in the fixture's room 8001. Both names are converted
    // to the code page and stored in 32-byte fields.
    static GiftRecord Gift(std::uint32_t from, const char* fromName, std::uint32_t to, const char* toName,
                           std::uint32_t giftId, std::uint32_t count = 1, std::uint32_t roomId = 8001) {
        GiftRecord g{};
        g.roomId = roomId;
        g.senderId = from;
        g.targetId = to;
        g.giftId = giftId;
        g.count = count;
        g.sendKind = 2;
        g.serverFields[8] = 2;  // neither a platform line, the track nor the treasure
        SetField(g.senderName, 32, ToCodePage(Utf8ToWide(fromName)));
        SetField(g.targetName, 32, ToCodePage(Utf8ToWide(toName)));
        return g;
    }
    // The record's raw bytes arrive as an RW_GIFT message, the same way a server message would.
    void Send(const GiftRecord& g) {
        std::vector<std::uint8_t> copy(sizeof g);
        std::memcpy(copy.data(), &g, sizeof g);
        Deliver(RW_GIFT, copy);
    }
    std::size_t Count() const { return room->lines().Lines().size(); }
    // Returns the lines added after index `from`, so each test counts only its own output. `from`
    // must not exceed the current count.
    std::vector<RoomLine> Since(std::size_t from) const {
        const auto& lines = room->lines().Lines();
        return {lines.begin() + std::ptrdiff_t(from), lines.end()};
    }
    static bool Has(const RoomLine& line, std::u16string_view text) { return line.html.find(text) != std::u16string::npos; }
    // The effects the launcher starts in one pass.
    std::vector<EffectCommand> Effects() {
        // Cleared first, so the result holds only the commands of this one pass.
        started.clear();
        gifts().effects().RunOnce();
        return started;
    }
};

// The own user is 10001. Sending a gift gives an immediate private line, while every public line
// waits in the gift scroll, which writes one line per 1000 ms tick.
TEST_F(GiftDisplayTest, SenderRecipientAndBystanderLines) {
    const auto before = Count();
    Send(Gift(10001, "星河漫步", 20001, "夜色温柔", 1, 9));
    auto lines = Since(before);
    ASSERT_EQ(lines.size(), 1u) << "the public line waits for the gift scroll";
    EXPECT_EQ(lines[0].view, kPrivateView);
    EXPECT_TRUE(Has(lines[0], u"你")) << WideToUtf8(lines[0].html);
    EXPECT_TRUE(Has(lines[0], u"夜色温柔"));
    EXPECT_TRUE(Has(lines[0], u"9个玫瑰"));
    EXPECT_TRUE(Has(lines[0], u"/items/1_1.gif"));
    ASSERT_EQ(room->bank().history().Entries().size(), 1u);

    const unsigned flashes = room->State().flashes;
    Send(Gift(20001, "夜色温柔", 10001, "星河漫步", 3));
    lines = Since(before);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(Has(lines[1], u"快去感谢一下吧")) << "the received-gift text";
    // A received gift raises the window's flash count by exactly one.
    EXPECT_EQ(room->State().flashes, flashes + 1);

    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 1));
    EXPECT_EQ(Since(before).size(), 2u) << "a bystander gets no private line";
    // All three gifts wait for the scroll, the own ones included, so three ticks give three public
    // lines.
    EXPECT_EQ(gifts().display().ScrollWaiting(), 3u);
    loop.Advance(1000);
    loop.Advance(1000);
    loop.Advance(1000);
    lines = Since(before);
    ASSERT_EQ(lines.size(), 5u);
    for (int i = 2; i < 5; ++i) EXPECT_EQ(lines[i].view, kPublicView);
    EXPECT_TRUE(Has(lines[4], u"清风徐来"));
    EXPECT_NE(gifts().display().ScrollLine().find(u"1个玫瑰"), std::u16string::npos);
    EXPECT_EQ(gifts().display().ScrollWaiting(), 0u);
    // Once the queue is empty, further time writes nothing.
    loop.Advance(5000);
    EXPECT_EQ(Since(before).size(), 5u);
}

TEST_F(GiftDisplayTest, AnonymousHiddenAndUnknown) {
    const auto before = Count();
    GiftRecord anonymous = Gift(20001, "夜色温柔", 20002, "清风徐来", 1);
    anonymous.anonymous = 1;
    Send(anonymous);
    Send(Gift(20009, "神秘访客", 20002, "清风徐来", 1));  // invisible: no right to see him
    GiftRecord hostile = Gift(20001, "<script>x</script>", 20002, "清风徐来", 1);
    Send(hostile);
    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 987654));  // not in the catalogue
    loop.Advance(1000);
    loop.Advance(1000);
    loop.Advance(1000);
    loop.Advance(1000);
    const auto lines = Since(before);
    // Four gifts but three lines: gift 987654 is not in the catalogue and writes none. An
    // anonymous sender shows as 神秘人, a user hidden from the own user as --神秘人--, and a name with
    // markup is escaped.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(Has(lines[0], u"神秘人"));
    EXPECT_FALSE(Has(lines[0], u"夜色温柔"));
    EXPECT_TRUE(Has(lines[1], u"--神秘人--"));
    EXPECT_FALSE(Has(lines[1], u"神秘访客"));
    EXPECT_FALSE(Has(lines[2], u"<script"));
    EXPECT_TRUE(Has(lines[2], u"&lt;script&gt;"));
}

TEST_F(GiftDisplayTest, SwitchedOffGiftShowAndOtherRooms) {
    userEnvOf().shiledgiftshow = true;
    const auto before = Count();
    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 1));
    Send(Gift(20001, "夜色温柔", 10001, "星河漫步", 1));
    loop.Advance(3000);
    // With the gift show switched off, others' gifts write no public line. The own gift's private
    // line still appears.
    EXPECT_EQ(Since(before).size(), 1u) << "only the own private line";
    userEnvOf().shiledgiftshow = false;
    // Gift 13 would open the large view, but room 9999 is not this room, so no view and no effect
    // follow.
    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 13, 1, 9999));  // another room
    loop.Advance(3000);
    EXPECT_EQ(Since(before).size(), 1u);
    EXPECT_FALSE(gifts().display().LargeGiftShown());
    EXPECT_TRUE(Effects().empty());
}

TEST_F(GiftDisplayTest, PicturesAndTimes) {
    // Gift 10005 maps to 10004.gif without a suffix, while 10000 keeps the "_1" form.
    EXPECT_EQ(GiftChatPicture(u"/p", 10005), u"<img src=\"file:///p/items/10004.gif\">");
    EXPECT_EQ(GiftChatPicture(u"/p", 10000), u"<img src=\"file:///p/items/10000_1.gif\">");
    EXPECT_EQ(GiftTrackPicture(u"/p", 7), u"<img height=45 align=absMiddle src=\"file:///p/items/7_1.gif\">");
    EXPECT_EQ(GiftLargePicture(u"/p", 7), u"<img height=60 src=\"file:///p/items/7_a.gif\">");
    EXPECT_EQ(GiftIconPath(u"/p", 7), u"/p/items/7.bmp");
    EXPECT_EQ(GiftTime(1700000000), u"11-14 22:13");
}

TEST_F(GiftDisplayTest, TrackKeepsTheLatestBigGifts) {
    std::vector<GiftRecord> records;
    for (std::int16_t slot : {0, 2, 5, 6, -1}) {
        GiftRecord g = Gift(20001, "夜色温柔", 20002, "清风徐来", 14, 3);
        // The slot is stored little-endian in server fields 8 and 9, so -1 becomes two 0xFF bytes.
        // The checks cover only slots 0, 2 and 5 filling and 1 staying empty.
        g.serverFields[8] = std::uint8_t(slot);
        g.serverFields[9] = std::uint8_t(slot >> 8);
        records.push_back(g);
    }
    // The slot list is passed as a record count and a pointer to the records, not as one delivered
    // message.
    room->OnRoomMessage(RW_GIFT_SLOTS, records.size(), reinterpret_cast<LParam>(records.data()));
    const CGiftDisplay& d = gifts().display();
    EXPECT_TRUE(d.TrackSlot(0) && d.TrackSlot(2) && d.TrackSlot(5));
    EXPECT_FALSE(d.TrackSlot(1));
    EXPECT_TRUE(d.TrackHtml().starts_with(u"<MARQUEE scrollAmount=2 scrollDelay=2>"));
    EXPECT_TRUE(d.TrackHtml().ends_with(u"</MARQUEE>"));

    GiftRecord big = Gift(20006, "城主大人", 20007, "城主夫人", 16, 2);
    big.flag29 = 1;
    // Together with flag29, this places the gift in track slot 1. Being anonymous, the track shows
    // 神秘人(******) instead of the sender's name and id.
    big.serverFields[8] = 1;  // slot 1, and the track line rebuilt
    big.anonymous = 1;
    std::strcpy(big.message, "love");
    Send(big);
    ASSERT_TRUE(d.TrackSlot(1));
    // The cast copies the packed field out before comparing.
    EXPECT_EQ(std::uint32_t(d.TrackSlot(1)->giftId), 16u);
    EXPECT_TRUE(d.TrackHtml().find(u"神秘人(******)") != std::u16string::npos) << WideToUtf8(d.TrackHtml());
    EXPECT_TRUE(d.TrackHtml().find(u"2个游艇") != std::u16string::npos);
    EXPECT_TRUE(d.TrackHtml().find(u"love") != std::u16string::npos);
    EXPECT_EQ(d.TrackHtml().find(u"城主大人"), std::u16string::npos);
}

TEST_F(GiftDisplayTest, PlatformLine) {
    const auto before = Count();
    GiftRecord world = Gift(30001, "远方来客", 20001, "夜色温柔", 14, 1, 7777);
    world.serverFields[8] = 0;
    Send(world);
    auto lines = Since(before);
    // Server field 8 set to 0 makes a platform line. Even from room 7777, it writes a private line
    // and a public line at once, without waiting for the scroll, and the public one carries the
    // fixed clock's time.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].view, kPrivateView);
    EXPECT_EQ(lines[1].view, kPublicView);
    EXPECT_TRUE(Has(lines[1], u"远方来客"));
    EXPECT_TRUE(Has(lines[1], u"11-14 22:13"));
}

// The effects of a gift by its display type, with the sound switch and a
// minimized window.
TEST_F(GiftDisplayTest, EffectsAndSwitches) {
    const std::filesystem::path dir = room->env().config.programDirectory;
    struct Case {
        const char* name;
        std::uint32_t gift, count;
        bool quiet, minimized;
        bool large;
        std::vector<std::string> programs;
    } cases[] = {
        {"large view and its effect", 13, 1, false, false, true, {"PlayFlash"}},
        {"large view without sound", 13, 1, true, false, true, {}},
        {"large view minimized", 13, 1, false, true, true, {}},
        {"fireworks and effect", 15, 1, false, false, false, {"fireworks", "PlayFlash"}},
        {"fireworks quiet", 15, 1, true, false, false, {}},
        {"fireworks minimized", 15, 1, false, true, false, {"fireworks"}},
        {"fireworks only", 11, 1, false, false, false, {"fireworks"}},
        {"below the effect's count", 10, 98, false, false, false, {}},
        {"at the effect's count", 10, 99, false, false, false, {"PlayFlash"}},
        {"chat line only", 1, 999, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        userEnvOf().shiledgifteffectsound = c.quiet;
        minimized = c.minimized;
        std::vector<std::u16string> sounds;
        gifts().display().playSound = [&](const std::u16string& s) { sounds.push_back(s); };
        // Clears any large view left by the previous case, so each case starts with none.
        loop.Advance(5000);  // any large picture before has gone
        Send(Gift(20001, "夜色温柔", 20002, "清风徐来", c.gift, c.count));
        EXPECT_EQ(gifts().display().LargeGiftShown().has_value(), c.large);
        // A sound plays only for a large-view gift with sound on. Fireworks play no sound even
        // when they start.
        EXPECT_EQ(sounds.size(), c.large && !c.quiet ? 1u : 0u);
        // The sound is <program directory>/sound/<gift id>.wav, and the deployment must contain
        // that file.
        const std::filesystem::path wav = dir / "sound" / (std::to_string(c.gift) + ".wav");
        for (const std::u16string& sound : sounds) {
            EXPECT_EQ(std::filesystem::path(sound), wav);
            EXPECT_TRUE(std::filesystem::is_regular_file(wav)) << "the deployment has the gift's sound";
        }
        std::vector<std::string> programs;
        for (const EffectCommand& e : Effects()) programs.push_back(e.program.filename().string());
        EXPECT_EQ(programs, c.programs);
    }
    // After the last case, 4000 ms is enough for the large view to close. Its HTML keeps the
    // MARQUEE form.
    loop.Advance(4000);
    EXPECT_FALSE(gifts().display().LargeGiftShown());
    EXPECT_TRUE(gifts().display().LargeGiftHtml().starts_with(u"<MARQUEE align=absmiddle"));
}

// Only the own user's charge-mic gift (send kind 5) to a charge-mic holder
// opens that holder's video, whether or not the gift is in the catalogue.
TEST_F(GiftDisplayTest, ChargeMicGiftWatchesTheHolder) {
    // Only 20002 holds the charge mic, and the own user is 10001.
    room->users().Find(20002)->userFlags |= kOnChargeMic;
    struct Case {
        const char* name;
        std::uint32_t from, to, giftId;
        std::uint8_t kind;
        bool watches;
    } cases[] = {
        {"own gift to the holder", 10001, 20002, 13, kSendWatchVideo, true},
        {"gift missing from the catalogue", 10001, 20002, 9999, kSendWatchVideo, true},
        {"ordinary gift", 10001, 20002, 13, 2, false},
        {"holder not on the charge mic", 10001, 20001, 13, kSendWatchVideo, false},
        {"someone else's gift", 20001, 20002, 13, kSendWatchVideo, false},
        {"to oneself", 10001, 10001, 13, kSendWatchVideo, false},
        {"recipient not in the room", 10001, 55555, 13, kSendWatchVideo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> watched;
        gifts().display().watchPrivateVideo = [&](std::uint32_t id) { watched.push_back(id); };
        GiftRecord g = Gift(c.from, "星河漫步", c.to, "清风徐来", c.giftId);
        g.sendKind = c.kind;
        Send(g);
        // When a case watches, exactly the recipient's id is passed. Otherwise nothing is passed.
        EXPECT_EQ(watched, c.watches ? std::vector<std::uint32_t>{c.to} : std::vector<std::uint32_t>{});
    }
}

TEST_F(GiftDisplayTest, LuckyGiftBonus) {
    const auto lucky = [&](std::uint32_t user, std::uint16_t gift, std::uint16_t multiple) {
        // Each win is built as room 8001, user, gift, multiple, and 1000 in the last field, then
        // sent as raw bytes.
        const LuckyGift l{8001, user, gift, multiple, 1000};
        std::vector<std::uint8_t> copy(sizeof l);
        std::memcpy(copy.data(), &l, sizeof l);
        Deliver(RW_LUCKY_GIFT, copy);
    };
    const auto before = Count();
    lucky(10001, 2, 50);
    auto lines = Since(before);
    ASSERT_EQ(lines.size(), 1u) << "the own win at once in the private view";
    EXPECT_EQ(lines[0].view, kPrivateView);
    EXPECT_TRUE(Has(lines[0], u"你</B>(10001) 送出的 棒棒糖")) << WideToUtf8(lines[0].html);
    EXPECT_TRUE(Has(lines[0], u"50 倍"));
    lucky(20001, 2, 10);
    lucky(20009, 2, 500);     // invisible to the own user
    lucky(55555, 2, 10);      // nobody of the room
    lucky(20001, 9999, 10);   // no such gift
    // Three entries wait: the own win's public line, 20001's, and the hidden 20009's. User 55555
    // and gift 9999 are dropped.
    EXPECT_EQ(gifts().display().ScrollWaiting(), 3u);
    for (int i = 0; i < 3; ++i) loop.Advance(1000);
    lines = Since(before);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(Has(lines[1], u"星河漫步</B>(10001)"));
    EXPECT_TRUE(Has(lines[2], u"夜色温柔</B>(20001)"));
    // A hidden winner is shown with id 0, yet the 500-times multiple is still told.
    EXPECT_TRUE(Has(lines[3], u"--神秘人--</B>(0)"));
    EXPECT_FALSE(Has(lines[3], u"神秘访客"));
    EXPECT_TRUE(Has(lines[3], u"500 倍"));
    EXPECT_TRUE(gifts().display().ScrollLine().find(u"500 倍") != std::u16string::npos) << "the scroll line tells it";

    userEnvOf().shiledgiftshow = true;
    lucky(20001, 2, 10);
    lucky(10001, 2, 10);
    loop.Advance(3000);
    // With the gift show off, only the own win's private line is added. The other user's win
    // writes nothing.
    EXPECT_EQ(Since(before).size(), 5u) << "only the own win, in the private view";
}

TEST_F(GiftDisplayTest, SiegeRule) {
    struct Case {
        int displayType, seconds, fromPieces;
        std::uint32_t count;
        bool siege;
    } cases[] = {
        {1, 8, 99, 98, false}, {1, 8, 99, 99, true}, {1, 8, 0, 1, true},   {1, 0, 1, 500, false},
        {12, 8, 1, 5, false},  {0, 8, 1, 5, false},  {1, 8, -5, 1, true}, {1, 8, 2147483647, 4294967295u, true},
    };
    for (const Case& c : cases) {
        GiftEntry gift;
        gift.displayType = c.displayType;
        gift.displayParam1 = c.seconds;
        gift.displayParam2 = c.fromPieces;
        EXPECT_EQ(CWndSiegeGift::LaysSiege(gift, c.count), c.siege)
            << c.displayType << " " << c.seconds << " " << c.fromPieces << " " << c.count;
    }
}

// The deployment's 皇冠 lays siege for 8 s from one piece, 游艇 for 10 s, 钻戒 from 99 pieces.
TEST_F(GiftDisplayTest, SiegeWindowShowsTheGiftThenGoes) {
    CWndSiegeGift& siege = gifts().display().siege();
    // 98 pieces are one short of this gift's 99, so no siege.
    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 13, 98));
    EXPECT_FALSE(siege.Visible());
    GiftRecord crown = Gift(20001, "<b>夜色</b>", 20002, "清风徐来", 14, 66);
    std::strcpy(crown.message, "love <script>x</script>");
    Send(crown);
    ASSERT_TRUE(siege.Visible());
    const std::u16string html = siege.Html();
    EXPECT_NE(html.find(u"/items/14_a.gif"), std::u16string::npos) << WideToUtf8(html);
    // The sender's markup is escaped, and the message's script tag is dropped while its text
    // stays.
    EXPECT_NE(html.find(u"&lt;b&gt;夜色&lt;/b&gt;</B>(20001) 送给 <B>清风徐来</B>(20002)"), std::u16string::npos);
    EXPECT_NE(html.find(u">66</SPAN> 个皇冠"), std::u16string::npos);
    EXPECT_NE(html.find(u"love"), std::u16string::npos);
    EXPECT_EQ(html.find(u"<script"), std::u16string::npos);
    EXPECT_TRUE(gifts().display().LargeGiftShown()) << "the large-gift view shows it too";
    // The crown's 8 s hold to the millisecond: at 7999 ms the window is still shown, and at 8000
    // ms it closes.
    loop.Advance(7999);
    EXPECT_TRUE(siege.Visible());
    loop.Advance(1);
    EXPECT_FALSE(siege.Visible());

    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 14, 1, 9999));  // another room
    EXPECT_FALSE(siege.Visible());
    // The sound switch does not stop the siege. A Reset of the room closes it.
    userEnvOf().shiledgifteffectsound = true;  // the sound switch leaves the large view and its siege
    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 13, 99));
    EXPECT_TRUE(siege.Visible());
    room->Reset();
    EXPECT_FALSE(siege.Visible());
}

TEST_F(GiftDisplayTest, SiegesWaitTheirTurnAndTheOldestWaitingGiveWay) {
    CWndSiegeGift& siege = gifts().display().siege();
    GiftRecord anonymous = Gift(20001, "夜色温柔", 20002, "清风徐来", 16, 1);
    anonymous.anonymous = 1;
    Send(anonymous);
    EXPECT_NE(siege.Html().find(u"<B>神秘人</B> 送给"), std::u16string::npos) << WideToUtf8(siege.Html());
    EXPECT_EQ(siege.Html().find(u"夜色温柔"), std::u16string::npos);
    // Five crowns arrive while the yacht is shown, more than the waiting queue holds.
    for (std::uint32_t count = 1; count <= 5; ++count) Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 14, count));
    EXPECT_EQ(siege.Waiting(), CWndSiegeGift::kMaxWaiting);
    loop.Advance(10000);  // 游艇's ten seconds
    // The shown count is 3, so counts 1 and 2, the oldest waiting, were dropped to keep within
    // kMaxWaiting.
    EXPECT_NE(siege.Html().find(u">3</SPAN>"), std::u16string::npos) << "the first two waiting gave way";
    // Closing early shows the next waiting gift at once. Two 8 s periods then show 5 and empty the
    // queue.
    siege.Close();  // the close button
    EXPECT_NE(siege.Html().find(u">4</SPAN>"), std::u16string::npos);
    loop.Advance(8000);
    loop.Advance(8000);
    EXPECT_FALSE(siege.Visible());
    EXPECT_EQ(siege.Waiting(), 0u);
}

TEST_F(GiftDisplayTest, LauncherCommandLines) {
    const std::filesystem::path dir = std::filesystem::path(std::getenv("TMPDIR")) / "launcher";
    std::filesystem::create_directories(dir / "swf");
    std::ofstream(dir / "swf" / "1.gif") << "GIF89a";
    // Fireworks run with the arguments FW_Flag 1. A flash effect uses swf/<n>.gif from the program
    // folder if that file exists, otherwise the base URL plus <n>.gif. Effect kind 7 gives no
    // command.
    EXPECT_EQ(EffectCommandFor({kFireworksEffect, 1}, dir, "http://h/flash/"),
              (EffectCommand{dir / "fireworks", {"FW_Flag", "1"}}));
    EXPECT_EQ(EffectCommandFor({kFlashEffect, 1}, dir, "http://h/flash/"),
              (EffectCommand{dir / "PlayFlash", {(dir / "swf" / "1.gif").string()}}));
    EXPECT_EQ(EffectCommandFor({kFlashEffect, 3}, dir, "http://h/flash/"),
              (EffectCommand{dir / "PlayFlash", {"http://h/flash/3.gif"}}));
    EXPECT_FALSE(EffectCommandFor({7, 1}, dir, "http://h/flash/"));

    std::vector<EffectCommand> seen;
    CEffectLauncher launcher(dir, "http://h/flash/", [&](const EffectCommand& c) { seen.push_back(c); });
    for (int i = 0; i < 10; ++i) launcher.QueueFlashEffect(i + 1);
    launcher.Queue({9, 9});  // dropped
    launcher.RunOnce();
    // All ten queued flash effects start in a single RunOnce, the tenth taking its picture from
    // the URL.
    ASSERT_EQ(seen.size(), 10u) << "ten at once start in one pass";
    EXPECT_EQ(seen[9].args[0], "http://h/flash/10.gif");
    EXPECT_EQ(launcher.Pending(), 0u);

    // The worker thread: requests from the GUI thread are started within its polls.
    std::atomic<int> count{0};
    CEffectLauncher threaded(dir, "", [&](const EffectCommand&) { ++count; });
    threaded.QueueFireworks();
    threaded.StartEffectThread();  // starting empties what was queued before
    EXPECT_TRUE(threaded.Running());
    threaded.QueueFireworks();
    threaded.QueueFlashEffect(1);
    // Polls for up to about a second. Exactly 2 starts shows that the fireworks queued before the
    // thread began were never started.
    for (int i = 0; i < 100 && count < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    threaded.StopEffectThread();
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(threaded.Running());
}

TEST_F(GiftDisplayTest, TreasureBoxes) {
    const auto before = Count();
    room->users().Own().treasureBoxes = 0;
    gifts().display().OpenTreasureBox();
    // With no boxes, opening one only writes a notice line.
    ASSERT_EQ(Since(before).size(), 1u);
    EXPECT_TRUE(Has(Since(before)[0], u"您目前没有宝箱"));
    TreasureResult r{};
    r.userId = 10001;
    r.roomId = 8001;
    SetField(r.nickname, 32, ToCodePage(u"星河漫步"));
    r.prize = 500;
    r.boxesLeft = 2;
    r.coinsAfter = 12500;
    std::vector<std::uint8_t> copy(sizeof r);
    std::memcpy(copy.data(), &r, sizeof r);
    // A result for the own user sets the box count and coins to the reported values and writes the
    // prize line.
    Deliver(RW_TREASURE, copy);
    EXPECT_EQ(room->users().Own().treasureBoxes, 2);
    EXPECT_EQ(room->users().Own().coins, 12500u);
    EXPECT_TRUE(Has(Since(before).back(), u"获得 500 币"));
    r.userId = 20001;
    std::memcpy(copy.data(), &r, sizeof r);
    Deliver(RW_TREASURE_ALL, copy);
    // The room-wide result names another user, so the own coins stay as they were.
    EXPECT_EQ(room->users().Own().coins, 12500u);
}

TEST_F(GiftDisplayTest, NoMoneyEventAndNewVisit) {
    const auto before = Count();
    // The no-money event carries four zero bytes and writes the refusal text.
    Deliver(RW_GIFT_NO_MONEY, std::vector<std::uint8_t>(4, 0));
    EXPECT_TRUE(Has(Since(before).back(), u"余额不足,不能赠送礼物!"));
    Send(Gift(20001, "夜色温柔", 20002, "清风徐来", 13));
    // Resetting the room drops the waiting scroll lines and closes the large view that gift 13
    // opened.
    room->Reset();
    EXPECT_EQ(gifts().display().ScrollWaiting(), 0u);
    EXPECT_FALSE(gifts().display().LargeGiftShown());
}

}  // namespace
}  // namespace zv::testing
