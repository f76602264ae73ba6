// The join reply's room information: texts, manager ids, the optional special list.
#include <gtest/gtest.h>

#include "room/room_information.h"
#include "tests/room/room_wire.h"

namespace zv::testing {
namespace {

// Tests how ParseJoinReply splits a join reply between the shared RoomInformation and the caller's
// JoinReplyOwn. Reply builds a 284-byte fixed part: own id at 0, room id at 4, treasure boxes at
// 9, a u16 manager count at 36, coins at 44, room name at 56, media servers at 152 and own channel
// at 280. It then appends managersPresent u32 ids, so the claimed count and the ids actually sent
// can differ. An optional tail after the ids holds one count byte and u32 ids for the special
// list; the tests cover its presence, its absence and counts that overrun the payload.
Bytes Reply(std::uint16_t managerCount, std::size_t managersPresent) {
    Bytes p(284, 0);
    Poke<std::uint32_t>(p, 0, 555);
    Poke<std::uint32_t>(p, 4, 1001);
    p[9] = 3;  // treasure boxes
    Poke<std::uint16_t>(p, 36, managerCount);
    Poke<std::uint32_t>(p, 44, 900);  // coins
    std::memcpy(p.data() + 56, "hall", 4);
    std::memcpy(p.data() + 152, "127.0.0.1:7200;127.0.0.1:7201", 29);
    p[280] = 2;
    for (std::size_t i = 0; i < managersPresent; ++i) Poke<std::uint32_t>(p, 284 + 4 * i, 10 + std::uint32_t(i));
    return p;
}

// Reply(2, 2) is 284 + 8 = 292 bytes, so the tail's count byte lands at 292 and its ids at 293 and
// 297.
TEST(JoinReply, FieldsManagersAndSpecialList) {
    Bytes p = Reply(2, 2);
    p.push_back(2);  // special list: two ids
    Poke<std::uint32_t>(p, p.size(), 70);
    Poke<std::uint32_t>(p, p.size(), 71);
    RoomInformation info;
    JoinReplyOwn own;
    ASSERT_TRUE(ParseJoinReply(p.data(), p.size(), info, own));
    EXPECT_EQ(own.ownId, 555u);
    EXPECT_EQ(own.treasureBoxes, 3);
    EXPECT_EQ(own.coins, 900u);
    EXPECT_EQ(info.roomId, 1001u);
    EXPECT_EQ(info.roomName, "hall");
    EXPECT_EQ(info.mediaServers, "127.0.0.1:7200;127.0.0.1:7201");
    EXPECT_EQ(info.ownChannel, 2);
    EXPECT_EQ(info.managerIds, (std::vector<std::uint32_t>{10, 11}));
    ASSERT_TRUE(info.specialList);
    EXPECT_EQ(*info.specialList, (std::vector<std::uint32_t>{70, 71}));
}

// Reply(1, 1) ends right after its one manager id at 288 with no count byte, so an earlier special
// list must survive the parse unchanged.
TEST(JoinReply, WithoutTailTheSpecialListStaysAsItWas) {
    RoomInformation info;
    info.specialList = std::vector<std::uint32_t>{9};
    JoinReplyOwn own;
    const Bytes p = Reply(1, 1);
    ASSERT_TRUE(ParseJoinReply(p.data(), p.size(), info, own));
    EXPECT_EQ(*info.specialList, std::vector<std::uint32_t>{9});
}

// Reply(500, 3) is 296 bytes, which fits only three ids, so the claim of 500 is cut to the three
// present. The tail then claims 200 ids, but only the four bytes of id 70 follow it.
TEST(JoinReply, CountsBeyondThePayloadAreCut) {
    Bytes p = Reply(500, 3);
    RoomInformation info;
    JoinReplyOwn own;
    ASSERT_TRUE(ParseJoinReply(p.data(), p.size(), info, own));
    EXPECT_EQ(info.managerIds.size(), 3u);
    p = Reply(0, 0);
    p.push_back(200);  // a special list claiming 200 ids with one present
    Poke<std::uint32_t>(p, p.size(), 70);
    ASSERT_TRUE(ParseJoinReply(p.data(), p.size(), info, own));
    EXPECT_EQ(*info.specialList, std::vector<std::uint32_t>{70});
    // 283 bytes is one short of the 284-byte fixed part, so the parse fails outright instead of
    // cutting.
    EXPECT_FALSE(ParseJoinReply(p.data(), 283, info, own));
}

}  // namespace
}  // namespace zv::testing
