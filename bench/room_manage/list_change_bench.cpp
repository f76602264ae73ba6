// Management changes in a crowded room: 1,000 list-change events (manager
// and temporary-manager appointments and removals) applied to a room of
// 10,000 users, against the same number of full user-list layouts, which is
// what rebuilding the lists on every change would cost.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "tests/room_window/room_parts.h"

namespace {

using namespace zv;
using Clock = std::chrono::steady_clock;

constexpr int kCrowd = 10000;
constexpr int kChanges = 1000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Resets the room, joins as 10001, makes that id the owner and adds channel 1. Then it delivers
// one user list of kCrowd + 1 records, whose last record stays zeroed as the end mark.
void Fill(CWndRoom& room) {
    room.Reset();
    JoinReplyHead head{};
    head.ownId = 10001;
    head.roomId = 8001;
    head.ownChannel = 1;
    room.OnRoomMessage(RW_JOINED, sizeof head, reinterpret_cast<LParam>(&head));
    room.users().roles.ownerId = 10001;
    ChannelEntry channel{};
    channel.channelId = 1;
    room.OnRoomMessage(RW_ADD_CHANNEL_ROW, 0, reinterpret_cast<LParam>(&channel));
    std::vector<RoomUserRecord> records(kCrowd + 1);
    for (int i = 0; i < kCrowd; ++i) {
        RoomUserRecord& r = records[i];
        r.userId = 20000 + i;
        // Every seventh user (i % 7 == 0) gets level 1040; the rest get 64.
        r.level = (i % 7) ? 64 : 1040;
        r.channelId = 1;
        std::snprintf(r.nickname, sizeof r.nickname, "user%d", i);
    }
    // The first record becomes the own user, so the own id is part of the list.
    records[0].userId = 10001;
    // The count includes the zeroed end mark: 10,001 records.
    const UserListCount count{0, std::uint32_t(records.size())};
    room.OnRoomMessage(RW_USER_LIST, reinterpret_cast<WParam>(&count), reinterpret_cast<LParam>(records.data()));
}

}  // namespace

int main() {
    TestLoop loop;
    testing::RoomParts parts(loop, ZV_PROGRAM_DIR);
    CWndRoom& room = *parts.room;
    Fill(room);

    const auto start = Clock::now();
    for (int i = 0; i < kChanges; ++i) {
        ListOperationRecord op{};
        op.roomId = 8001;
        op.operatorId = 10001;
        // The targets stay within 20001 to 29999 and never hit the own user; for example, i = 1
        // gives 20001 + 37 = 20038.
        op.targetId = 20001 + (i * 37) % (kCrowd - 1);
        // The list alternates 1, 2 from one event to the next, and the action changes every two
        // events: i = 0 to 3 give (list 1, action 1), (2, 1), (1, 2), (2, 2).
        op.action = (i / 2) % 2 ? 2 : 1;
        op.list = i % 2 ? 2 : 1;
        room.OnRoomMessage(RW_LIST_CHANGED, 0, reinterpret_cast<LParam>(&op));
    }
    const double changes = Ms(Clock::now() - start);

    const auto reference = Clock::now();
    // The reference lays out the whole list once for each change event.
    for (int i = 0; i < kChanges; ++i) room.userList().Relayout();
    const double layouts = Ms(Clock::now() - reference);

    std::printf("list changes: %d events in a room of %d users: %.1f ms\n", kChanges, kCrowd, changes);
    std::printf("reference: %d full list layouts: %.1f ms\n", kChanges, layouts);
    // A ratio below 1 means applying the changes costs less than relaying the full list that many
    // times.
    std::printf("ratio (changes / layouts): %.4f\n", changes / layouts);
    return 0;
}
