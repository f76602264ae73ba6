// What each management action sends, byte for byte (every byte not named is
// zero, the tick count aside), with the line the user sees.
#include <gtest/gtest.h>

#include "tests/room_manage/manage_fixture.h"

namespace zv::testing {
namespace {

// Expected text fields hold ToCodePage bytes, as the packets carry them.
std::string Gbk(const char16_t* text) { return ToCodePage(text); }

// One action, the type byte and total size of the single packet it must send, the fields that may
// be nonzero, and the line it must leave.
struct ActionCase {
    const char* name;
    std::function<void(CWndRoom&)> act;
    std::uint8_t type;
    std::size_t length;
    std::vector<Field> fields;
    std::u16string line;
};

// A list operation: room 8001, operator 10001, target, the pair, then extras.
std::vector<Field> ListOp(std::uint32_t target, std::uint8_t action, std::uint8_t list, std::vector<Field> more = {}) {
    // Bytes 0 to 11 are the header; a list operation then holds the room at 12, the operator at
    // 16, the target at 20, and the action and list bytes at 24 and 25.
    std::vector<Field> f = {U32(12, 8001), U32(16, 10001), U32(20, target), U8(24, action), U8(25, list)};
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

std::vector<ActionCase> Cases() {
    using B = BlacklistSource;
    // Every list operation is type 75 and 96 bytes long; the two manager cases also set four bytes
    // at 26, 2 when adding and 1 when removing.
    return {
        {"AddManager", [](CWndRoom& r) { r.manage().AddManager(20002); }, 75, 96, ListOp(20002, 1, 1, {U32(26, 2)}),
         u"增加管理请求已发送，等待服务器回应。"},
        {"RemoveManager", [](CWndRoom& r) { r.manage().RemoveManager(20003); }, 75, 96,
         ListOp(20003, 2, 1, {U32(26, 1)}), u"删除管理请求已发送，等待服务器回应。"},
        {"AddTempManager", [](CWndRoom& r) { r.manage().AddTempManager(20002); }, 75, 96, ListOp(20002, 1, 2),
         u"增加临管请求发送!"},
        {"RemoveTempManager", [](CWndRoom& r) { r.manage().RemoveTempManager(20004); }, 75, 96, ListOp(20004, 2, 2),
         u"删除临管!"},
        {"BlacklistFromMenu", [](CWndRoom& r) { r.manage().AddToBlacklist(20002, B::kUserMenu); }, 75, 96,
         ListOp(20002, 1, 3), u"增加黑名单请求已发送，等待服务器回应。"},
        {"BlacklistAbsentFromWindow",
         [](CWndRoom& r) {
             // 77777 is not in the room, so the request is built from the typed id alone.
             r.roomMgr().blacklistId = u"77777";
             r.roomMgr().AddBlacklist();
         },
         75, 96, ListOp(77777, 1, 3), u"增加黑名单请求已发送!"},
        {"Unblacklist",
         [](CWndRoom& r) {
             r.roomMgr().blacklistId = u"77777";
             r.roomMgr().RemoveBlacklist();
         },
         75, 96, ListOp(77777, 2, 3), u"删除黑名单请求已发送!"},
        {"AddChannel",
         [](CWndRoom& r) {
             r.roomMgr().channels.newName = u"新频道";
             // Channel operations use action 10 with list 11 to add, 12 to delete and 13 to
             // change; a new channel has target 0 and its name at 30.
             r.roomMgr().AddChannel();
         },
         75, 96, ListOp(0, 10, 11, {Text(30, Gbk(u"新频道"))}), u"增加频道请求已发送!"},
        {"RenameChannel",
         [](CWndRoom& r) {
             auto& m = r.roomMgr();
             m.SelectChannel(2);
             m.channels.name = u"情歌包厢";
             m.channels.password = m.channels.confirm = u"6666";
             m.channels.iconKind = 3;
             // A change carries the code-page name at 30, the password at 62 and the icon kind in
             // the last byte, 95.
             m.RenameChannel();
         },
         75, 96, ListOp(2, 10, 13, {Text(30, Gbk(u"情歌包厢")), Text(62, "6666"), U8(95, 3)}), u"修改频道请求已发送!"},
        {"DeleteChannel",
         [](CWndRoom& r) {
             r.roomMgr().SelectChannel(2);
             r.roomMgr().DeleteChannel();
         },
         75, 96, ListOp(2, 10, 12), u"删除频道请求已发送!"},
        {"Kick", [](CWndRoom& r) { r.manage().KickUser(20002); }, 12, 28,
         {U32(12, 8001), U32(16, 10001), U32(20, 20002)}, u"踢人请求已发送，等待服务器处理。"},
        {"Mute", [](CWndRoom& r) { r.manage().MuteUser(20002, 1); }, 91, 28,
         {U32(12, 8001), U32(16, 10001), U32(20, 20002), U16(24, 1)}, u"禁言请求已发送!"},
        {"Unmute", [](CWndRoom& r) { r.manage().MuteUser(20002, 0); }, 91, 28,
         {U32(12, 8001), U32(16, 10001), U32(20, 20002)}, u"解禁请求已发送!"},
        {"RoomInfoWithPassword",
         [](CWndRoom& r) {
             auto& m = r.roomMgr();
             m.info.name = u"星光大道新厅";
             m.info.topic = u"今晚'嗨'歌";
             m.info.password = m.info.confirm = u"abc'1";
             m.info.deputyId2 = u"20003";
             m.info.switches = 0x1001;
             // Apostrophes in name, topic and password go out as backquotes, e.g. abc'1 becomes
             // abc`1 before scrambling; the name is at 48, the scrambled password at 80 and the
             // topic at 112.
             m.ApplyRoomInfo();
         },
         32, 177,
         {U32(12, 8001), U16(28, 1), U32(32, 10001), U32(40, 20003), U32(44, 0x1001), Text(48, Gbk(u"星光大道新厅")),
          Scrambled(80, "abc`1"), Text(112, Gbk(u"今晚`嗨`歌"))},
         u"上传房间信息请求已发送，等待服务器回应。"},
        {"RoomInfoClearingPassword",
         [](CWndRoom& r) {
             auto& m = r.roomMgr();
             m.info.clearPassword = true;
             m.info.password = u"x";
             // Clearing the password wins over the typed x and sends a scrambled empty field; the
             // untouched name is the joined room's.
             m.ApplyRoomInfo();
         },
         32, 177,
         {U32(12, 8001), U16(28, 1), U32(32, 10001), Text(48, Gbk(u"星光大道")), Scrambled(80, "")},
         u"上传房间信息请求已发送，等待服务器回应。"},
        {"SwitchesOnly",
         [](CWndRoom& r) {
             r.roomMgr().info.switches = 0x0011;
             // With only the switches set, the window sends a 20-byte type 54 packet holding them
             // at 16 instead of the full room information.
             r.roomMgr().ApplyRoomInfo();
         },
         54, 20, {U32(12, 8001), U32(16, 0x0011)}, u"上传房间状态请求已发送，等待服务器回应。"},
        {"ManagerList",
         [](CWndRoom& r) {
             auto& m = r.roomMgr();
             m.ShowPage(kPageManagers);
             // The channel's list 20003 is fed as the server's answer and the typed 20002 is
             // appended, so the packet names channel 1 and its name, a count of 2 at 88, then both
             // ids in that order.
             m.OnChannelManagers(1, {20003});
             m.managers.typedId = u"20002";
             m.AddManagerId();
             m.ApplyManagers();
         },
         37, 98,
         {U32(12, 8001), U8(16, 3), U32(17, 1), Text(21, Gbk(u"欢乐大厅")), U16(88, 2), U32(90, 20003),
          U32(94, 20002)},
         u"上传房间管理员列表请求已发送，等待服务器回应。"},
    };
}

// Own user 10001 is owner by both the roles and the room information, with 20002 plain, 20003 a
// manager and 20004 flagged temporary manager; the final Sent drains what entering and opening
// sent, so each case reads only its own packets.
class ManageRequests : public ManageFixture, public ::testing::WithParamInterface<ActionCase> {
protected:
    void SetUp() override {
        ManageFixture::SetUp();
        Enter(64,
              {Record(20002, "普通会员", 64, 2), Record(20003, "管理员", 64, 1),
               Record(20004, "临管", 64, 1, kTempManagerFlag)},
              {20003}, [](RoomRoles& roles) { roles.ownerId = kOwn; });
        room->context().info.ownerId = kOwn;
        room->roomMgr().Open();
        Sent();
    }
};

// Lets test output name a case instead of dumping its fields.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

TEST_P(ManageRequests, BytesAndLine) {
    const ActionCase& c = GetParam();
    c.act(*room);
    auto sent = Sent();
    // The manager page asks for its channel's list first.
    if (c.type == 37) {
        ASSERT_GE(sent.size(), 1u);
        // Byte 5 is the type, so the first packet must be the type 42 request the page sent.
        EXPECT_EQ(sent.front()[5], 42);
        sent.erase(sent.begin());
    }
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& p = sent[0];
    ASSERT_EQ(p.size(), c.length);
    // All zeros, then the header's length, flag and type, the actual tick count at 8 to 11, and
    // each field laid over; any other nonzero byte fails the comparison.
    Bytes expected(c.length, 0);
    Poke<std::int32_t>(expected, 0, std::int32_t(c.length));
    expected[4] = 1;
    expected[5] = c.type;
    std::memcpy(expected.data() + 8, p.data() + 8, 4);  // tick count
    for (const Field& f : c.fields) std::copy(f.bytes.begin(), f.bytes.end(), expected.begin() + f.offset);
    EXPECT_EQ(p, expected);
    EXPECT_EQ(LastLine(), c.line);
}

INSTANTIATE_TEST_SUITE_P(Actions, ManageRequests, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::testing
