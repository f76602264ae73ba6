// The room's chat controller inside a real room window: chat, seal and
// marquee events as the room connection's decoder copies them, and the lines
// they leave among the room's lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "chat/emotion_table.h"
#include "tests/room_window/room_fixture.h"

namespace zv::testing {
namespace {

// Four users are listed before each test, and Last returns the newest of the room's lines.
struct RoomChatTest : RoomFixture {
    RoomChatTest() { FillRoom(4); }
    const RoomLine& Last() const { return room->lines().Lines().back(); }
};

TEST_F(RoomChatTest, ChatEventsBecomeLinesWithTheirPictures) {
    const auto before = room->lines().Lines().size();
    // A flagged copy from 20003 to 10001 whose text holds the code /:01 and a script tag; the line
    // must land in the private view with the whisper wording, the code turned into Emotions/wx.png
    // and the tag escaped.
    Deliver(RW_CHAT, ChatCopy(20003, "小鱼儿", 10001, 0, true, u"你好呀/:01<script>x()</script>"));
    ASSERT_EQ(room->lines().Lines().size(), before + 1);
    EXPECT_EQ(Last().view, kPrivateView);
    EXPECT_NE(Last().html.find(u"悄悄的"), std::u16string::npos);
    EXPECT_NE(Last().html.find(u"Emotions/wx.png"), std::u16string::npos);
    EXPECT_NE(Last().html.find(u"&lt;script&gt;x()&lt;/script&gt;"), std::u16string::npos);
    EXPECT_EQ(Last().html.find(u"<script"), std::u16string::npos);

    // Kind 9 is not handled, so no line is added.
    Deliver(RW_CHAT, ChatCopy(20001, "夜色温柔", 0, 9, false, u"unknown kind"));
    EXPECT_EQ(room->lines().Lines().size(), before + 1);
}

TEST_F(RoomChatTest, SealsAndMarquee) {
    // The 16-byte seal copy holds the operator id at offset 4, the target id at 8 and the seal
    // number at 12, in host byte order; the first four bytes stay zero.
    std::vector<std::uint8_t> seal(16, 0);
    const std::uint32_t op = 20001, target = 20003;
    const std::uint16_t number = 3;
    std::memcpy(seal.data() + 4, &op, 4);
    std::memcpy(seal.data() + 8, &target, 4);
    std::memcpy(seal.data() + 12, &number, 2);
    Deliver(RW_SEAL, seal);
    // The target's record takes the seal number, and the line shows Seal/3.bmp.
    EXPECT_EQ(room->users().Find(20003)->sealId, 3u);
    EXPECT_NE(Last().html.find(u"Seal/3.bmp"), std::u16string::npos);

    // The marquee copy is a 16-bit kind, a 16-bit length that counts the terminating zero, then
    // the code-page text and its zero.
    const std::string text = ToCodePage(u"全服公告：周末活动开始啦");
    std::vector<std::uint8_t> marquee(4 + text.size() + 1, 0);
    const std::uint16_t kind = 1, length = std::uint16_t(text.size() + 1);
    std::memcpy(marquee.data(), &kind, 2);
    std::memcpy(marquee.data() + 2, &length, 2);
    std::memcpy(marquee.data() + 4, text.data(), text.size());
    Deliver(RW_MARQUEE, marquee);
    EXPECT_NE(Last().html.find(u"全服公告：周末活动开始啦"), std::u16string::npos);
    // A kind 1 marquee goes to the broadcast view.
    EXPECT_EQ(Last().view, kBroadcastView);

    // The seal timer takes off every seal whose time has come, also one a user record brought in.
    room->users().Find(20002)->sealId = 7;
    // An expiry of 1 is long past, so the timer must remove seal 7, while the seal given above
    // still has its ten minutes.
    room->users().Find(20002)->sealExpiry = 1;
    // Drives the seal timer by hand, as the window's timer message would.
    room->OnMessage(WM_TIMER, kSealTimer, 0);
    EXPECT_EQ(room->users().Find(20002)->sealId, 0u);
    EXPECT_EQ(room->users().Find(20003)->sealId, 3u) << "ten minutes are not over";
}

TEST_F(RoomChatTest, ALeavingUserIsReportedToTheChatOnceGone) {
    std::vector<std::uint32_t> left;
    // The callback records each id the chat controller reports as gone.
    room->chat().onUserLeft = [&](std::uint32_t id) { left.push_back(id); };
    // The removal copy carries the user id at offsets 4 and 8.
    std::vector<std::uint8_t> removed(16, 0);
    const std::uint32_t who = 20003;
    std::memcpy(removed.data() + 4, &who, 4);
    std::memcpy(removed.data() + 8, &who, 4);
    Deliver(RW_USER_REMOVED, removed);
    // After delivery the record is gone and the id was reported exactly once.
    EXPECT_EQ(room->users().Find(20003), nullptr);
    EXPECT_EQ(left, std::vector<std::uint32_t>{20003});
}

TEST_F(RoomChatTest, LogoutLinkAsksThenLeavesAndLogsOut) {
    std::vector<std::uint32_t> logouts;
    room->frame().logOut = [&](std::uint32_t n) { logouts.push_back(n); };
    // The dialog stub answers the first confirmation with Cancel and the second with OK.
    dialogs.answers = {IDCANCEL, IDOK};
    room->chat().LogOut(3);
    EXPECT_TRUE(logouts.empty());
    EXPECT_FALSE(room->State().closing);
    // After OK, logOut receives the number passed, 3, and the room starts closing.
    room->chat().LogOut(3);
    EXPECT_EQ(logouts, std::vector<std::uint32_t>{3});
    EXPECT_TRUE(room->State().closing);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, u"是否退出当前房间,点击确定继续.");
    EXPECT_EQ(dialogs.shown[0].caption, u"提示");
}

TEST_F(RoomChatTest, OwnLineShownOnceAndRightsFromTheRoom) {
    const auto before = room->lines().Lines().size();
    // The own line is shown at once, in the private view.
    ASSERT_EQ(room->chat().sender().SendChat(ChatKind::Normal, false, 0, "hello"), kChatSent);
    ASSERT_EQ(room->lines().Lines().size(), before + 1);
    EXPECT_EQ(Last().view, kPrivateView);
    // The server's copy of the same line from the own id 10001 adds no second line.
    Deliver(RW_CHAT, ChatCopy(10001, "星河漫步", 0, 0, false, u"hello"));
    EXPECT_EQ(room->lines().Lines().size(), before + 1);
    // The room id, the own coins and another user's rank all come from the fixture's room data.
    EXPECT_EQ(room->chat().RoomId(), 8001u);
    EXPECT_EQ(room->chat().OwnCoins(), 12000u);
    EXPECT_EQ(room->chat().FindUser(20001)->rank, 800);
}

// As the client starts: the room window is built while the configuration is
// still blank, start-up reads the program's paths and settings, then a room opens.
struct StartUpOrderTest : RoomFixture {
    // The window is built against a blank configuration and the read one is put back only
    // afterwards, so the speakerPrice check below shows the room reads the configuration as it
    // stands after start-up rather than as it was at construction.
    StartUpOrderTest() {
        GlobalConfig read = parts.config;
        read.xialaba = 3500;
        parts.room.reset();
        parts.config = GlobalConfig{};
        parts.room = std::make_unique<CWndRoom>(RoomEnv{loop, dialogs, parts.handler, parts.join, parts.data.levels,
                                                        parts.data.privileges, parts.data.families,
                                                        parts.data.platforms, parts.texts, parts.userEnv, parts.config});
        parts.config = read;
        room->Create();
        FillRoom(0);
    }

    // Every "file://" address in the room's lines that names no existing file
    // by an absolute path.
    std::vector<std::string> MissingPictures() const {
        std::vector<std::string> missing;
        for (const RoomLine& line : room->lines().Lines()) {
            const std::string html = WideToUtf8(line.html);
            for (auto at = html.find("file://"); at != std::string::npos; at = html.find("file://", at + 1)) {
                const auto start = at + 7;
                // Each address runs up to the first quote, closing bracket, '>' or space.
                const std::string path = html.substr(start, html.find_first_of("\"')> ", start) - start);
                // An empty or relative path counts as missing, as does one naming no regular file.
                if (path.empty() || path[0] != '/' || !std::filesystem::is_regular_file(path)) missing.push_back(path);
            }
        }
        return missing;
    }
};

TEST_F(StartUpOrderTest, EveryPictureOfTheLinesIsAFileOfTheProgramFolder) {
    std::vector<RoomUserRecord> everyLevel;
    std::uint32_t id = 40000;
    for (const auto& [level, row] : parts.data.levels.Rows())
        if (level >= 0) everyLevel.push_back(Record(id++, "各级用户", std::uint32_t(level), 1));
    everyLevel.push_back(RoomUserRecord{});
    ListUsers(everyLevel);
    std::u16string allEmotions = u"表情";
    // A single message holding every emotion code of the table, so every picture is drawn at least
    // once.
    for (const Emotion& e : room->chat().emotions().Entries()) allEmotions += e.code;
    EXPECT_GT(allEmotions.size(), 2u) << "the emotion table was not read";
    for (std::uint32_t user = 40000; user < id; ++user) {
        Deliver(RW_CHAT, ChatCopy(user, "各级用户", 0, 0, false, allEmotions));
        Deliver(RW_CHAT, ChatCopy(user, "各级用户", 10001, 0, true, u"悄悄话/:01"));
    }
    // Seals 1 to 8 go to users 40001 to 40008, who then speak so their seal picture appears in a
    // line.
    for (std::uint16_t seal = 1; seal <= 8; ++seal) {
        std::vector<std::uint8_t> copy(16, 0);
        const std::uint32_t op = 20001, target = 40000 + seal;
        std::memcpy(copy.data() + 4, &op, 4);
        std::memcpy(copy.data() + 8, &target, 4);
        std::memcpy(copy.data() + 12, &seal, 2);
        Deliver(RW_SEAL, copy);
        Deliver(RW_CHAT, ChatCopy(target, "各级用户", 20002, 0, false, u"盖章了/:02"));
    }
    // Ten colour-bar lines, numbered 0 to 9, and then one dice line showing 3 and 5.
    for (int bar = 0; bar < 10; ++bar)
        Deliver(RW_CHAT, ChatCopy(20001, "夜色温柔", 20002, std::uint8_t(ChatKind::ColourBar), false,
                                  u"//flower:" + Utf8ToWide(std::to_string(bar))));
    Deliver(RW_CHAT, ChatCopy(20001, "夜色温柔", 0, std::uint8_t(ChatKind::Dice), false, u"3,5"));

    // More than three lines per listed user shows that the deliveries were not dropped.
    EXPECT_GT(room->lines().Lines().size(), 3 * (id - 40000));
    EXPECT_EQ(MissingPictures(), std::vector<std::string>{});
    // 3500 is the xialaba value put back after the window was built.
    EXPECT_EQ(room->chat().context().speakerPrice, 3500);
}

}  // namespace
}  // namespace zv::testing
