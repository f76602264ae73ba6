// Points exchange and the spending detail: guests turned away, the exchange's
// checks, and the detail lists built from the gift events of this visit.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/gift_bank/bank_fixture.h"

namespace zv::testing {
namespace {

using PointsAndDetail = BankFixture;

// Level used as the one with exchange rights; the tests set it explicitly wherever Confirm must
// get past the rights check.
constexpr std::uint32_t kVip = 320;

// Level 0 marks a guest here: both buttons only print their refusal line, and neither window
// becomes visible.
TEST_F(PointsAndDetail, GuestsGetALineAndNoWindow) {
    own().level = 0;
    bank().OnPointExchangeButton();
    bank().OnDetailButton();
    EXPECT_FALSE(bank().pointExchange().visible());
    EXPECT_FALSE(bank().detail().visible());
    EXPECT_TRUE(HasLine(u" 对不起, 游客不能使用积分兑换功能. 赶紧去注册一个会员吧! "));
    EXPECT_TRUE(HasLine(u" 对不起, 游客不能使用消费明细功能. 赶紧去注册一个会员吧! "));
}

// The level is left as the fixture gives it, since opening does no rights check; the edit field
// and the points label both start from own().points.
TEST_F(PointsAndDetail, ExchangeOpensWithTheOwnPointsAndTheRate) {
    own().points = 500;
    bank().OnPointExchangeButton();
    CWndPointExchange& w = bank().pointExchange();
    EXPECT_TRUE(w.visible());
    EXPECT_EQ(w.points, u"500");
    EXPECT_EQ(w.PointsText(), u"500");
    EXPECT_EQ(w.RateText(), u"兑换率为：90%");
}

TEST_F(PointsAndDetail, ExchangeChecksTheTypedPoints) {
    own().level = kVip;
    own().points = 500;
    CWndPointExchange& w = bank().pointExchange();
    // The inputs are above the 500 held, negative, zero, not a number, and too big for 32 bits,
    // and each must be rejected with the window kept open. Exactly one box per pass holds only if
    // Boxes() returns just the boxes raised since its previous call.
    for (const char16_t* typed : {u"501", u"-1", u"0", u"x", u"99999999999"}) {
        w.Open();
        w.points = typed;
        w.Confirm();
        EXPECT_EQ(Boxes(), std::vector<std::u16string>{u"要兑换的积分不能小于等于0且不能大于当前积分, 请重新输入！"});
        EXPECT_TRUE(w.visible());
    }
    EXPECT_TRUE(Sent().empty());

    // "500" equals the points held, so the upper bound is inclusive.
    w.points = u"500";
    w.Confirm();
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& p = sent[0];
    // The request is 24 bytes. Its 32-bit fields at offsets 12, 16 and 20 carry 8001 and 10001,
    // the room and own account numbers the detail test also uses, and then the points typed.
    ASSERT_EQ(p.size(), 24u);
    EXPECT_EQ(p[5], 109);
    EXPECT_EQ(At<std::uint32_t>(p, 12), 8001u);
    EXPECT_EQ(At<std::uint32_t>(p, 16), 10001u);
    EXPECT_EQ(At<std::uint32_t>(p, 20), 500u);
    EXPECT_TRUE(HasLine(u"兑换积分请求已发送，等待服务器回应。"));
    // Only a sent request closes the window; every rejected pass above left it visible.
    EXPECT_FALSE(w.visible());
}

// At level 16 the confirm prints the upgrade line and an image line. With rights but zero points
// held, even a positive typed value raises no box, and the final check shows that neither case
// sent anything.
TEST_F(PointsAndDetail, ExchangeWithoutTheRightOrWithoutPointsSendsNothing) {
    CWndPointExchange& w = bank().pointExchange();
    own().level = 16;  // a level the deployment's privilege table leaves out
    own().points = 500;
    w.Open();
    w.Confirm();
    EXPECT_TRUE(HasLine(u"对不起,您没有兑换积分的权限,VIP以上用户有使用积分兑换功能的权限,请升级到VIP。"));
    EXPECT_TRUE(HasLine(u"/Skin/room/ts.png"));
    own().level = kVip;
    own().points = 0;
    w.points = u"5";
    w.Confirm();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Sent().empty());
}

// A gift event's record (the copy event 23 leaves).
Bytes GiftCopy(std::uint32_t roomId, std::uint32_t from, const char16_t* fromName, std::uint32_t to,
               const char16_t* toName, std::uint32_t gift, std::uint32_t count) {
    // Value-initialized, so every byte not set below is zero, including the tails of the name
    // fields; the struct is then copied byte for byte into the raw record that Deliver hands to
    // the gift event.
    GiftRecord r{};
    r.roomId = roomId;
    r.senderId = from;
    r.targetId = to;
    r.giftId = gift;
    r.count = count;
    SetField(r.senderName, sizeof r.senderName, ToCodePage(fromName));
    SetField(r.targetName, sizeof r.targetName, ToCodePage(toName));
    Bytes b(sizeof r);
    std::memcpy(b.data(), &r, sizeof r);
    return b;
}

// Six gifts arrive. The received list keeps the first (to 10001) and the last, and the sent list
// keeps the second (from 10001). The bystander's gift, the one from room 8002 and gift 777, for
// which the name lookup returns nullopt, are dropped. Times come from the injected clock, so
// events 2 to 6 all carry 1700000061.
TEST_F(PointsAndDetail, DetailListsWhatWasSentAndReceivedInOrder) {
    std::time_t now = 1700000000;
    bank().clock = [&] { return now; };
    bank().detail().SetGiftNames([](std::uint32_t id) -> std::optional<std::u16string> {
        if (id == 12) return u"玫瑰";
        if (id == 250) return u"支票";
        return std::nullopt;
    });
    Deliver(RW_GIFT, GiftCopy(8001, 20001, u"夜色温柔", 10001, u"星河漫步", 12, 99));
    now += 61;
    Deliver(RW_GIFT, GiftCopy(8001, 10001, u"星河漫步", 20003, u"小鱼儿", 250, 100));
    Deliver(RW_GIFT, GiftCopy(8001, 20001, u"夜色温柔", 20002, u"清风徐来", 12, 1));  // a bystander's
    Deliver(RW_GIFT, GiftCopy(8002, 20001, u"夜色温柔", 10001, u"星河漫步", 12, 5));   // another room's
    Deliver(RW_GIFT, GiftCopy(8001, 20004, u"月光宝盒", 10001, u"星河漫步", 777, 1));  // gone from the catalogue
    Deliver(RW_GIFT, GiftCopy(8001, 20004, u"月光宝盒", 10001, u"星河漫步", 12, 4294967295u));

    bank().OnDetailButton();
    const CWndDetail& detail = bank().detail();
    ASSERT_TRUE(detail.visible());
    EXPECT_EQ(detail.Received().Columns()[1], u"赠送者");
    EXPECT_EQ(detail.Sent().Columns()[1], u"接收者");
    // Formats the local time of day as HH:MM:SS, so the expected times follow the test machine's
    // time zone just as the detail rows do.
    auto clock = [](std::time_t t) {
        std::tm local{};
        localtime_r(&t, &local);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        return Utf8ToWide(text);
    };
    const std::vector<DetailRow>& received = detail.Received().Rows();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].gift, u"玫瑰");
    EXPECT_EQ(received[0].party, u"夜色温柔(20001)");
    EXPECT_EQ(received[0].count, u"99");
    EXPECT_EQ(received[0].time, clock(1700000000));
    EXPECT_EQ(received[1].party, u"月光宝盒(20004)");
    EXPECT_EQ(received[1].count, u"-1");  // shown as the signed number it reads as
    const std::vector<DetailRow>& sent = detail.Sent().Rows();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].gift, u"支票");
    EXPECT_EQ(sent[0].party, u"小鱼儿(20003)");
    EXPECT_EQ(sent[0].count, u"100");
    EXPECT_EQ(sent[0].time, clock(1700000061));

    // A new visit starts an empty history.
    room->Reset();
    // After the room's reset, the detail window opens on an empty received list even though the
    // same events were delivered earlier.
    bank().OnDetailButton();
    EXPECT_TRUE(bank().detail().Received().Rows().empty());
}

// The record has sender 1 and target 2. One byte short gives nothing, and a third argument of 3 or
// 0 matches neither party, while 2 matches the target.
TEST(GiftHistoryEntry, ShortOrForeignRecordsMakeNoEntry) {
    const Bytes record = GiftCopy(8001, 1, u"a", 2, u"b", 12, 1);
    EXPECT_FALSE(ReadGiftHistoryEntry(record.data(), record.size() - 1, 1, 0));
    EXPECT_FALSE(ReadGiftHistoryEntry(record.data(), record.size(), 3, 0));
    EXPECT_FALSE(ReadGiftHistoryEntry(record.data(), record.size(), 0, 0));
    Bytes unterminated = record;
    // Bytes 44 through 107 cover both 32-byte name fields, so with no terminator each name is read
    // up to the end of its field and no further, as the two size checks show.
    std::memset(unterminated.data() + 44, 'x', 64);  // both names fill their fields
    const auto entry = ReadGiftHistoryEntry(unterminated.data(), unterminated.size(), 2, 0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->senderName.size(), 32u);
    EXPECT_EQ(entry->recipientName.size(), 32u);
}

}  // namespace
}  // namespace zv::testing
