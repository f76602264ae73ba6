// The server's answers to management: list changes, mutes, confirmations,
// room information and notices, with their texts and their effect on roles;
// and answers that do not fit (users who left, counts beyond the packet,
// notices without a terminator or over the limit).
#include <gtest/gtest.h>

#include "net/scramble.h"
#include "room/user_list/room_roles.h"
#include "tests/room_manage/manage_fixture.h"

namespace zv::testing {
namespace {

// Every test starts in room 8001 as user 10001, with 20002 a plain member and 20003 on the join's
// manager list; the owner id is set to the own user before the list arrives, so roles are computed
// with it.
struct ManageEvents : ManageFixture {
    void SetUp() override {
        ManageFixture::SetUp();
        Enter(64, {Record(20002, "普通会员", 64, 1), Record(20003, "管理员", 64, 1)}, {20003},
              [](RoomRoles& roles) { roles.ownerId = kOwn; });
    }
    // The payload of a list-change event is the raw bytes of a ListOperationRecord for room 8001
    // with operator 10009, so its layout is exactly the struct's.
    static Bytes ListChange(std::uint32_t target, std::uint8_t action, std::uint8_t list) {
        ListOperationRecord op{};
        op.roomId = kRoom;
        op.operatorId = 10009;
        op.targetId = target;
        op.action = action;
        op.list = list;
        const auto* b = reinterpret_cast<const std::uint8_t*>(&op);
        return Bytes(b, b + sizeof op);
    }
    // True only when every part occurs somewhere in the last line, in any order; an empty list
    // yields true.
    bool LastLineHas(std::initializer_list<std::u16string_view> parts) {
        const std::u16string line = LastLine();
        for (auto part : parts)
            if (line.find(part) == std::u16string::npos) return false;
        return true;
    }
    // The lookup result is dereferenced unchecked, so only ids still in the user list may be
    // passed.
    std::uint32_t Role(std::uint32_t id) { return room->users().Find(id)->roomRole; }
};

TEST_F(ManageEvents, ListChangesAnnounceAndSetRoles) {
    struct Case {
        std::uint32_t target;
        std::uint8_t action, list;
        std::u16string text;
        std::uint32_t role;  // the target's role afterwards
    };
    // Rows run in order on the same user, each starting from the role the row before left: action
    // 1 adds and 2 removes, on list 1 (managers), 2 (temporary managers) or 3 (the blacklist), as
    // the texts show.
    const Case cases[] = {
        {20002, 1, 1, u"被提升为房间管理！", kManager},
        {20002, 2, 1, u"被取消房间管理！", kNoRole},
        {20002, 1, 2, u"被提升为房间临时管理！", kTempManager},
        {20002, 2, 2, u"被取消房间临时管理！", kNoRole},
        {20002, 1, 3, u"由于违反了本房间规定被关进了禁闭室,请大家引以为戒！", kNoRole},
        {20002, 2, 3, u"由于表现良好被从禁闭室中拎出,请继续遵守房间制度！", kNoRole},
    };
    for (const Case& c : cases) {
        Event(78, ListChange(c.target, c.action, c.list));
        EXPECT_TRUE(LastLineHas({u"20002", c.text, u"10009"})) << int(c.action) << "," << int(c.list);
        EXPECT_EQ(Role(c.target), c.role) << int(c.action) << "," << int(c.list);
    }
    // After the last row 20002 holds no role, so the management tab must not list it.
    const auto& tab = room->userList().GetTab(kTabManagement).rows;
    EXPECT_TRUE(std::none_of(tab.begin(), tab.end(), [](const ListRow& r) { return r.id == 20002; }));
}

// A manager from the join's list must not come back when roles are recomputed after the removal
// event, and the same holds for a temporary-manager removal aimed at a user who never had that
// role.
TEST_F(ManageEvents, RemovedManagerStaysOrdinaryOnLaterRoleComputations) {
    Event(78, ListChange(20003, 2, 1));
    EXPECT_EQ(Role(20003), kNoRole);
    room->users().RecomputeRoles();
    EXPECT_EQ(Role(20003), kNoRole);
    Event(78, ListChange(20002, 2, 2));
    room->users().RecomputeRoles();
    EXPECT_EQ(Role(20002), kNoRole);
}

TEST_F(ManageEvents, MuteOfTheOwnUserIsKept) {
    std::vector<bool> own;
    room->manage().onOwnMute = [&](bool muted) { own.push_back(muted); };
    // The mute payload has the operator at offset 4, the target at 8, and 1 to mute or 0 to lift
    // at 12.
    Bytes mute(16, 0);
    Poke<std::uint32_t>(mute, 4, 10009);
    Poke<std::uint32_t>(mute, 8, 20002);
    Poke<std::uint32_t>(mute, 12, 1);
    Event(92, mute);
    EXPECT_TRUE(LastLineHas({u"20002", u"被禁言5分钟!", u"10009"}));
    // Only events whose target is the own user reach onOwnMute, so the mute of 20002 above adds
    // nothing and the vector ends as {true, false}.
    Poke<std::uint32_t>(mute, 8, kOwn);
    Event(92, mute);
    Poke<std::uint32_t>(mute, 12, 0);
    Event(92, mute);
    EXPECT_TRUE(LastLineHas({u"10001", u"被解除了禁言!"}));
    EXPECT_EQ(own, (std::vector<bool>{true, false}));
}

TEST_F(ManageEvents, ConfirmationsAndAnswersForUsersWhoLeft) {
    Event(33, {});
    EXPECT_EQ(LastLine(), u"设置房间信息成功!");
    Event(38, {});
    EXPECT_EQ(LastLine(), u"设置房间管理列表成功!");
    // Users no longer present: the line still shows, nothing else moves.
    Event(78, ListChange(99999, 1, 1));
    EXPECT_TRUE(LastLineHas({u"99999", u"被提升为房间管理！"}));
    Event(78, ListChange(99998, 1, 2));
    Event(78, ListChange(99997, 7, 9));  // unknown list: nothing
    EXPECT_TRUE(LastLineHas({u"99998"}));
    Bytes mute(16, 0);
    Poke<std::uint32_t>(mute, 8, 99996);
    // Only the target is set, so this is an unmute by operator 0 of an absent user; it still
    // yields a line.
    Event(92, mute);
    EXPECT_TRUE(LastLineHas({u"99996"}));
    // None of these answers makes the client send a packet back.
    EXPECT_TRUE(Sent().empty());
}

// Room information as the server sends it: the record with a scrambled password and code-page
// texts, then four bytes per special id, with the id count in the tail byte.
Bytes InfoPayload(std::uint32_t roomId, const char* password, std::vector<std::uint32_t> special) {
    RoomInfoRecord r{};
    r.roomId = roomId;
    r.value8 = 0xABCD;
    r.ownerId = 20002;
    r.deputyId1 = 20003;
    r.roomSwitches = 0x11;
    SetField(r.roomName, 32, ToCodePage(u"新名字大厅"));
    SetField(r.password, 32, password);
    ScrambleField(r.password, 32);
    SetField(r.roomText, 64, ToCodePage(u"新主题"));
    r.tail = std::uint8_t(special.size());
    Bytes b(sizeof r + 4 * special.size());
    std::memcpy(b.data(), &r, sizeof r);
    if (!special.empty()) std::memcpy(b.data() + sizeof r, special.data(), 4 * special.size());
    return b;
}

TEST_F(ManageEvents, RoomInformationReplacedForTheJoinedRoomOnly) {
    room->users().roles.specialList = {555};
    // Room 9999 is not the joined room, so the record is ignored and the owner id stays 0.
    Event(35, InfoPayload(9999, "x", {}));
    EXPECT_EQ(room->context().info.ownerId, 0u);
    Event(36, InfoPayload(kRoom, "pw12", {}));
    const auto& info = room->context().info;
    EXPECT_EQ(info.ownerId, 20002u);
    EXPECT_EQ(info.roomSwitches, 0x11u);
    EXPECT_EQ(room->settings().RoomPassword(), "pw12");
    EXPECT_EQ(room->settings().value8, 0xABCDu);
    EXPECT_EQ(room->State().roomName, u"新名字大厅");
    EXPECT_NE(room->State().caption.find(u"新名字大厅"), std::u16string::npos);
    EXPECT_EQ(room->users().roles.specialList.count(555), 1u);  // a count of 0 keeps the list
    EXPECT_EQ(Role(20002), kNoRole);                            // roles are not recomputed here
    Event(35, InfoPayload(kRoom, "", {777, 778}));
    EXPECT_EQ(room->users().roles.specialList, (std::unordered_set<std::uint32_t>{777, 778}));
    // The special list announcing more ids than came.
    Bytes cut = InfoPayload(kRoom, "", {1, 2});
    cut.back() = 0;
    cut[164] = 200;
    Event(35, cut);
    // Opening the window after the over-long list fills its fields from the stored information:
    // the owner appears as the text 20002 and the password field is empty, as both recent payloads
    // carried.
    room->roomMgr().Open();
    EXPECT_EQ(room->roomMgr().info.password, u"");
    EXPECT_EQ(room->roomMgr().info.ownerId, u"20002");
}

// Room id at 0, slot at 4 and text length at 6, then the text; a terminator is appended and
// counted unless `nul` is false, and `length` overrides the declared size, e.g. "cut" with 400
// declares 400 bytes but carries 3.
Bytes Notice(std::uint32_t roomId, std::uint16_t slot, std::string text, std::int32_t length = -1, bool nul = true) {
    Bytes b(8);
    if (nul) text.push_back('\0');
    Poke<std::uint32_t>(b, 0, roomId);
    Poke<std::uint16_t>(b, 4, slot);
    Poke<std::uint16_t>(b, 6, std::uint16_t(length < 0 ? text.size() : std::size_t(length)));
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

TEST_F(ManageEvents, NoticesKeptShownAndRepeated) {
    Bytes all = Notice(kRoom, 0, "http://pay/x.png");
    for (const Bytes& b : {Notice(kRoom, 1, ToCodePage(u"欢迎光临")), Notice(kRoom, 2, ToCodePage(u"今晚主打"))})
        all.insert(all.end(), b.begin(), b.end());
    const std::size_t before = room->lines().Lines().size();
    Event(50, all, 3);
    EXPECT_EQ(room->settings().Notice(0), u"http://pay/x.png");
    EXPECT_EQ(room->settings().Notice(1), u"欢迎光临");
    // Slot 0 is only stored while slots 1 and 2 each add a line, hence two lines, the last from
    // slot 2.
    EXPECT_EQ(room->lines().Lines().size(), before + 2);
    EXPECT_EQ(LastLine(), u"今晚主打");
    // Every ten minutes again.
    loop.Advance(kNoticeRepeatMs);
    EXPECT_EQ(room->lines().Lines().size(), before + 4);
    // The same texts again: no new line.
    Event(51, all, 3);
    EXPECT_EQ(room->lines().Lines().size(), before + 4);
}

TEST_F(ManageEvents, NoticesThatDoNotFit) {
    // Another room's, a slot beyond 2, then a text without terminator whose
    // length runs past the packet; the count claims more records than came.
    Bytes bad = Notice(4242, 1, "other room");
    for (const Bytes& b : {Notice(kRoom, 7, "slot 7"), Notice(kRoom, 1, "cut", 400, false)})
        bad.insert(bad.end(), b.begin(), b.end());
    // A count of 200 exceeds the three records present; room 4242 and slot 7 are skipped, and the
    // last text keeps its three bytes though its head declares 400.
    Event(50, bad, 200);
    EXPECT_EQ(room->settings().Notice(1), u"cut");
    // A text over the limit is cut at the limit.
    Event(50, Notice(kRoom, 2, std::string(900, 'a'), 900, false), 1);
    // A 900-byte text without terminator is stored as kMaxNoticeText - 1 characters, one short of
    // the limit.
    EXPECT_EQ(room->settings().Notice(2).size(), kMaxNoticeText - 1);
    // A head cut short.
    Event(50, Bytes{0x41, 0x1F, 0, 0, 1}, 1);
}

}  // namespace
}  // namespace zv::testing
