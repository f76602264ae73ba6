// Every room request, byte for byte, as it reaches a peer over loopback:
// the header rules, each named field, and zero in every other byte.
#include <gtest/gtest.h>

#include <functional>

#include "net/client_check.h"
#include "platform/test_loop.h"
#include "room/room_svr_client_handler.h"
#include "tests/net/client_socket_fixture.h"
#include "tests/room/room_wire.h"

namespace zv::testing {
namespace {

using Handler = CRoomSvrClientHandler;

// Checks every request the room handler sends, byte for byte, as a peer over loopback receives it.
// Each RequestCase pairs a call on the handler with its expected type, total length and a list of
// Field values set at their offsets. LayoutByteForByte builds the expected packet: zeros
// everywhere, the length as an i32 at 0, 0x01 at 4, the type at 5, and the loop tick (set to 1234
// in SetUp) at 8. It then lays the fields over it and compares every byte, so any byte the case
// does not name must be zero. The RoomRequestRules tests then cover scrambling an empty password,
// skipping an empty group gift, the check word and the text limits.
struct RequestCase {
    const char* name;
    std::function<void(Handler&)> send;
    std::uint8_t type;
    std::size_t length;
    std::vector<Field> fields;
};

// Lets gtest print a case by its name instead of dumping the struct.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

ChatRecord SomeChat() {
    ChatRecord c{};
    c.roomId = 1001;
    c.senderId = 555;
    c.targetId = 777;
    c.kind = 5;
    c.isPrivate = 1;
    std::memcpy(c.senderName, "me", 2);
    std::memcpy(c.targetName, "you", 3);
    c.senderLevel = 32;
    return c;
}

// The sender name, target name and message are placed in their fixed fields. SendGift's case
// expects them at 56, 88 and 124.
GiftRecord SomeGift() {
    GiftRecord g{};
    g.roomId = 1001;
    g.senderId = 555;
    g.targetId = 777;
    g.giftId = 12;
    g.count = 3;
    g.sendKind = 2;
    g.anonymous = 1;
    g.showOnBroadcast = 1;
    std::memcpy(g.senderName, "me", 2);
    std::memcpy(g.targetName, "you", 3);
    g.targetChannel = 2;
    std::memcpy(g.message, "hi", 2);
    return g;
}

// passwordChanged decides the case: with 1 the password at 80 is expected Scrambled, with 0 it is
// expected as plain Text.
RoomInfoRecord SomeRoomInfo(std::uint16_t passwordChanged) {
    RoomInfoRecord r{};
    r.roomId = 1001;
    r.passwordChanged = passwordChanged;
    r.ownerId = 10001;
    r.deputyId1 = 10002;
    r.roomSwitches = 0x1001;
    std::memcpy(r.roomName, "hall", 4);
    std::memcpy(r.password, "pw", 2);
    std::memcpy(r.roomText, "topic", 5);
    return r;
}

// Three receivers, so lists built from them carry count 3 and ids 11, 22, 33.
const std::uint32_t kIds[] = {11, 22, 33};

// The expected lengths follow from the layouts. Chat is 112 + 5 bytes of "hello" with no
// terminator and the length u16 at 42. The notice is 20 + 4 because "abc" is counted with its
// terminator (U16 at 18 = 4). The manager list is 90 + 4 × 3, with its count at 88. The group gift
// is 38 + 4 per receiver, plus the text and its terminator when there is a text: 38 + 12 + 3 = 53,
// with 3 in the byte at 49. With one receiver and no text it is 38 + 4 = 42. JoinRoom,
// SwitchChannel and KeepAlive fill their ids, flags and passwords from the JoinParams set in
// SetUp. Of the two ChangePassword kinds, only kind 1 is expected Scrambled.
std::vector<RequestCase> Cases() {
    return {
        {"JoinRoom", [](Handler& h) { h.SendJoinRoom(); }, 4, 124,
         {U32(12, 10001), U32(16, 1001), U32(20, 0x801), Scrambled(56, "secret"), Scrambled(88, "8888"), U32(120, 7)}},
        {"RemoveUserLeaving", [](Handler& h) { h.SendRemoveUser(555); }, 12, 28,
         {U32(12, 1001), U32(16, 555), U32(20, 555)}},
        {"RemoveUserKick", [](Handler& h) { h.SendRemoveUser(777); }, 12, 28,
         {U32(12, 1001), U32(16, 555), U32(20, 777)}},
        {"ChatMessage", [](Handler& h) { h.SendChatMessage(SomeChat(), "hello"); }, 17, 117,
         {U32(12, 1001), U32(24, 555), U32(28, 777), U8(40, 5), U8(41, 1), U16(42, 5), Text(44, "me"),
          Text(76, "you"), U32(108, 32), Text(112, "hello")}},
        {"SendGift", [](Handler& h) { h.SendGift(SomeGift()); }, 20, 164,
         {U32(12, 1001), U32(24, 555), U32(28, 777), U32(32, 12), U32(36, 3), U8(40, 2), U8(42, 1), U8(43, 1),
          Text(56, "me"), Text(88, "you"), U32(120, 2), Text(124, "hi")}},
        {"UpdateUserInfo", [](Handler& h) { h.SendUpdateUserInfo(1001, 555, 9, 1, "nick", "sig"); }, 29, 121,
         {U32(12, 1001), U32(16, 555), U32(20, 9), U8(24, 1), Text(25, "nick"), Text(57, "sig")}},
        {"UploadRoomInfoNewPassword", [](Handler& h) { h.SendUploadRoomInfo(SomeRoomInfo(1)); }, 32, 177,
         {U32(12, 1001), U16(28, 1), U32(32, 10001), U32(36, 10002), U32(44, 0x1001), Text(48, "hall"),
          Scrambled(80, "pw"), Text(112, "topic")}},
        {"UploadRoomInfoSamePassword", [](Handler& h) { h.SendUploadRoomInfo(SomeRoomInfo(0)); }, 32, 177,
         {U32(12, 1001), U32(32, 10001), U32(36, 10002), U32(44, 0x1001), Text(48, "hall"), Text(80, "pw"),
          Text(112, "topic")}},
        {"UploadManagerList", [](Handler& h) { h.SendUploadManagerList(1001, 2, "box", kIds); }, 37, 102,
         {U32(12, 1001), U8(16, 3), U32(17, 2), Text(21, "box"), U16(88, 3), U32(90, 11), U32(94, 22), U32(98, 33)}},
        {"RequestManagerList", [](Handler& h) { h.SendRequestManagerList(1001, 2, "box", 5); }, 42, 90,
         {U32(12, 1001), U8(16, 3), U32(17, 2), Text(21, "box"), U16(88, 5)}},
        {"UploadNotice", [](Handler& h) { h.SendUploadNotice(1001, 2, "abc"); }, 47, 24,
         {U32(12, 1001), U16(16, 2), U16(18, 4), Text(20, "abc")}},
        {"UploadRoomState", [](Handler& h) { h.SendUploadRoomState(1001, 0x111); }, 54, 20,
         {U32(12, 1001), U32(16, 0x111)}},
        {"ConnectPrivateStop", [](Handler& h) { h.SendConnectPrivate(1001, 555, 777, 3); }, 56, 25,
         {U32(12, 1001), U32(16, 555), U32(20, 777), U8(24, 3)}},
        {"AcceptConnect", [](Handler& h) { h.SendAcceptConnect(1001, 777, 555); }, 57, 25,
         {U32(12, 1001), U32(16, 777), U32(20, 555), U8(24, 1)}},
        {"RefuseConnect", [](Handler& h) { h.SendRefuseConnect(1001, 777, 555); }, 58, 25,
         {U32(12, 1001), U32(16, 777), U32(20, 555), U8(24, 1)}},
        {"SetMic",
         [](Handler& h) {
             MicChange m{};
             m.roomId = 1001;
             m.operatorId = 555;
             m.targetId = 777;
             m.param1 = 12;
             m.param2 = 3;
             m.micState = 16;
             m.micSlot = 2;
             h.SendSetMic(m);
         },
         59, 32, {U32(12, 1001), U32(16, 555), U32(20, 777), U16(24, 12), U16(26, 3), U8(28, 16), U8(29, 2)}},
        {"MediaState", [](Handler& h) { h.SendMediaState(1001, 555, 2, 1); }, 63, 24,
         {U32(12, 1001), U32(16, 555), U8(20, 2), U8(21, 1)}},
        {"ChangeNickname", [](Handler& h) { h.SendChangeNickname(1001, 555, "newname"); }, 67, 52,
         {U32(12, 1001), U32(16, 555), Text(20, "newname")}},
        {"ChangeVestColor", [](Handler& h) { h.SendChangeVestColor(1001, 555, 4); }, 71, 24,
         {U32(12, 1001), U32(16, 555), U32(20, 4)}},
        {"ListOperation",
         [](Handler& h) {
             ListOperationRecord op{};
             op.roomId = 1001;
             op.operatorId = 555;
             op.targetId = 3;
             op.action = 10;
             op.list = 13;
             std::memcpy(op.channelName, "box", 3);
             std::memcpy(op.channelPassword, "pw", 2);
             op.iconKind = 2;
             h.SendListOperation(op);
         },
         75, 96, {U32(12, 1001), U32(16, 555), U32(20, 3), U8(24, 10), U8(25, 13), Text(30, "box"), Text(62, "pw"),
                  U8(95, 2)}},
        {"QueryIp", [](Handler& h) { h.SendQueryIp(1001, 555, 777); }, 79, 24,
         {U32(12, 1001), U32(16, 555), U32(20, 777)}},
        {"StampSeal", [](Handler& h) { h.SendStampSeal(1001, 555, 777, 6); }, 89, 28,
         {U32(12, 1001), U32(16, 555), U32(20, 777), U16(24, 6)}},
        {"SetMute", [](Handler& h) { h.SendSetMute(1001, 555, 777, 1); }, 91, 28,
         {U32(12, 1001), U32(16, 555), U32(20, 777), U16(24, 1)}},
        {"AddFavourite", [](Handler& h) { h.SendAddFavourite(1001, 555); }, 93, 20, {U32(12, 1001), U32(16, 555)}},
        {"RemoveFavourite", [](Handler& h) { h.SendRemoveFavourite(1001, 555); }, 94, 20,
         {U32(12, 1001), U32(16, 555)}},
        {"ExchangePoints", [](Handler& h) { h.SendExchangePoints(1001, 555, 300); }, 109, 24,
         {U32(12, 1001), U32(16, 555), U32(20, 300)}},
        {"ChangeLoginPassword", [](Handler& h) { h.SendChangePassword(1001, 555, 1, "old", "new1"); }, 111, 89,
         {U32(12, 1001), U32(16, 555), U8(20, 1), Scrambled(21, "old"), Scrambled(55, "new1")}},
        {"ChangeBankPassword", [](Handler& h) { h.SendChangePassword(1001, 555, 2, "1234", "5678"); }, 111, 89,
         {U32(12, 1001), U32(16, 555), U8(20, 2), Text(21, "1234"), Text(55, "5678")}},
        {"OpenTreasureBox", [](Handler& h) { h.SendOpenTreasureBox(1001, 555, "me"); }, 119, 52,
         {U32(12, 1001), U32(16, 555), Text(20, "me")}},
        {"ColourBar", [](Handler& h) { h.SendColourBar(1001, 555, 777); }, 121, 24,
         {U32(12, 1001), U32(16, 555), U32(20, 777)}},
        {"BankOperation", [](Handler& h) { h.SendBankOperation(555, 1001, 50, "bankpw"); }, 124, 58,
         {U32(12, 555), U32(16, 1001), U32(20, 50), Text(24, "bankpw")}},
        {"QuerySignature", [](Handler& h) { h.SendQuerySignature(1001, 555, 777); }, 127, 24,
         {U32(12, 1001), U32(16, 555), U32(20, 777)}},
        {"QueryLocation", [](Handler& h) { h.SendQueryLocation(1001, 555, 777); }, 129, 24,
         {U32(12, 1001), U32(16, 555), U32(20, 777)}},
        {"SwitchChannel", [](Handler& h) { h.SendSwitchChannel(2); }, 131, 28,
         {U32(12, 555), U32(16, 1001), U32(20, 0x801), U32(24, 2)}},
        {"KeepAlive", [](Handler& h) { h.SendKeepAlive(); }, 194, 20, {U32(12, 1001), U32(16, 555)}},
        {"GroupGiftWithText", [](Handler& h) { h.SendGroupGift(1001, 2, 500, 1, 555, kIds, "hi"); }, 227, 53,
         {U32(12, 1001), U32(16, 2), U32(20, 500), U32(24, 1), U8(28, 1), U32(29, 555), U32(33, 3), U32(37, 11),
          U32(41, 22), U32(45, 33), U8(49, 3), Text(50, "hi")}},
        {"GroupGiftWithoutText",
         [](Handler& h) { h.SendGroupGift(1001, 2, 500, 1, 555, std::span(kIds).first(1), ""); }, 227, 42,
         {U32(12, 1001), U32(16, 2), U32(20, 500), U32(24, 1), U8(28, 1), U32(29, 555), U32(33, 1), U32(37, 11)}},
        {"InviteToChannel", [](Handler& h) { h.SendInviteToChannel(555, 777, 1001, 2); }, 230, 28,
         {U32(12, 555), U32(16, 777), U32(20, 1001), U32(24, 2)}},
        {"InviteAnswerRefused",
         [](Handler& h) {
             // The record's last field {9, 9, 9} is not expected on the wire: the packet ends at
             // 32 with the refused flag at 28, and bytes 29 to 31 must be zero.
             h.SendInviteAnswer(InviteRecord{777, 555, 1001, 2, 0, {9, 9, 9}}, true);
         },
         231, 32, {U32(12, 777), U32(16, 555), U32(20, 1001), U32(24, 2), U8(28, 1)}},
    };
}

class RoomRequests : public ClientSocketFixture<TestLoop>, public ::testing::WithParamInterface<RequestCase> {
protected:
    // These values feed the requests that read JoinParams. Advance(1234) makes the tick that each
    // header must carry at offset 8.
    void SetUp() override {
        ClientSocketFixture::SetUp();
        join.userId = 10001;
        std::memcpy(join.loginPassword.data(), "secret", 6);
        join.roomId = 1001;
        std::memcpy(join.roomPassword.data(), "8888", 4);
        join.entryParam = 7;
        join.entryFlags = 0x801;
        join.ownId = 555;
        ConnectAndAccept();
        loop.Advance(1234);
    }
    bool RunUntil(const std::function<bool()>& done) override { return loop.RunUntil(done); }

    JoinParams join;
    Handler room{loop, socket, join};
};

TEST_P(RoomRequests, LayoutByteForByte) {
    const RequestCase& c = GetParam();
    c.send(room);
    const Bytes packet = ReadPacket(peer);
    ASSERT_EQ(packet.size(), c.length);
    Bytes expected(c.length, 0);
    Poke<std::int32_t>(expected, 0, std::int32_t(c.length));
    expected[4] = 0x01;
    expected[5] = c.type;
    Poke<std::uint32_t>(expected, 8, 1234);  // the tick at build time
    for (const Field& f : c.fields) std::copy(f.bytes.begin(), f.bytes.end(), expected.begin() + f.offset);
    // Each request copies the login password before scrambling it, so the stored value is still
    // plain text after the send.
    for (std::size_t i = 0; i < c.length; ++i) EXPECT_EQ(packet[i], expected[i]) << "byte " << i;
    // The stored passwords stay plain.
    EXPECT_STREQ(join.loginPassword.data(), "secret");
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, RoomRequests, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

using RoomRequestRules = RoomRequests;

// An empty room password is not left as zeros. Scrambling covers all 32 bytes from 88 to 119,
// which all come out 0x5C.
TEST_F(RoomRequestRules, EmptyRoomPasswordIsScrambledOverTheWholeField) {
    join.roomPassword = {};
    room.SendJoinRoom();
    const Bytes packet = ReadPacket(peer);
    ASSERT_EQ(packet.size(), 124u);
    EXPECT_EQ(Bytes(packet.begin() + 88, packet.begin() + 120), Bytes(32, 0x5C));
}

TEST_F(RoomRequestRules, GroupGiftWithoutReceiversSendsNothing) {
    // With no receivers the group gift writes nothing, so the first packet the peer reads is the
    // keep-alive (type 194).
    room.SendGroupGift(1001, 2, 500, 1, 555, {}, "hi");
    room.SendKeepAlive();  // the next packet on the stream
    EXPECT_EQ(ReadPacket(peer)[5], 194);
}

// The check word packs r1 in bits 0–4 and r2 in bits 5–9, each at least 1, then r1 × r2 in bits
// 10–20 and r1 + r2 from bit 21. For example, r1 = 3 and r2 = 5 give 15 and 8.
TEST_F(RoomRequestRules, ClientCheckCarriesAValidCheckWord) {
    room.SendClientCheck();
    const Bytes packet = ReadPacket(peer);
    ASSERT_EQ(packet.size(), 16u);
    EXPECT_EQ(packet[5], 190);
    std::uint32_t word;
    std::memcpy(&word, packet.data() + 12, 4);
    const unsigned r1 = word & 0x1F, r2 = word >> 5 & 0x1F;
    EXPECT_GE(r1, 1u);
    EXPECT_GE(r2, 1u);
    EXPECT_EQ(word >> 10 & 0x7FF, r1 * r2);
    EXPECT_EQ(word >> 21, r1 + r2);
}

// Chat text is cut to kMaxChatText with no terminator, and a notice to kMaxNoticeText ending in
// zero. 250 managers are cut to kMaxManagers. A 60-character gift text becomes 40 bytes, 39
// characters plus the terminator, so the byte at 49 is 40 and the packet is 38 + 12 + 40 = 90.
TEST_F(RoomRequestRules, LongTextsAreCutToTheirLimits) {
    room.SendChatMessage(SomeChat(), std::string(900, 'x'));
    EXPECT_EQ(ReadPacket(peer).size(), 112u + kMaxChatText);
    room.SendUploadNotice(1001, 0, std::string(600, 'n'));
    const Bytes notice = ReadPacket(peer);
    ASSERT_EQ(notice.size(), 20u + kMaxNoticeText);
    EXPECT_EQ(notice.back(), 0);
    std::vector<std::uint32_t> many(250, 9);
    room.SendUploadManagerList(1001, 2, "box", many);
    EXPECT_EQ(ReadPacket(peer).size(), 90u + 4 * kMaxManagers);
    room.SendGroupGift(1001, 2, 500, 1, 555, kIds, std::string(60, 'm'));
    const Bytes gift = ReadPacket(peer);
    ASSERT_EQ(gift.size(), 38u + 12 + 40);
    EXPECT_EQ(gift[49], 40);
    EXPECT_EQ(gift.back(), 0);
}

}  // namespace
}  // namespace zv::testing
