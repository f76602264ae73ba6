// Gift events as the room server sends them (records of any content, track
// slots, treasure results, lucky-gift bonuses) into a joined room window with
// the default catalogue and texts: lines, track, scroll, large view and its
// siege window, and effects.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "tests/room_window/room_parts.h"

namespace {

using namespace zv;

struct Room {
    Room() {
        CWndRoom& w = *parts.room;
        w.gifts().Stop();
        w.gifts().effects().SetStarter([](const EffectCommand&) {});
        JoinReplyHead head{};
        head.ownId = 10001;
        head.roomId = 8001;
        head.ownChannel = 1;
        head.coins = 5000;
        w.OnRoomMessage(RW_JOINED, sizeof head, reinterpret_cast<LParam>(&head));
        std::vector<RoomUserRecord> users(4);
        for (std::uint32_t i = 0; i < 3; ++i) {
            users[i].userId = 10001 + i;
            users[i].level = i == 2 ? 0 : 64;
            users[i].channelId = 1;
            users[i].userFlags = i == 1 ? 0x810 : 0;
            std::memcpy(users[i].nickname, "user", 4);
        }
        const UserListCount count{0, 4};
        w.OnRoomMessage(RW_USER_LIST, reinterpret_cast<WParam>(&count), reinterpret_cast<LParam>(users.data()));
    }
    TestLoop loop;
    // The deployment's sources hold the catalogue and the texts the lines are made of.
    testing::RoomParts parts{loop, std::filesystem::path(ZV_SOURCE_DIR) / "deploy/program"};
    UserEnv& userEnv = parts.userEnv;
    std::unique_ptr<CWndRoom>& window = parts.room;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Room room;
    // The first byte picks the switches; then whole records, each steered to one event.
    if (size < 1) return 0;
    room.userEnv.shiledgifteffectsound = data[0] & 1;
    room.userEnv.shiledgiftshow = data[0] & 2;
    ++data;
    --size;
    while (size >= sizeof(GiftRecord)) {
        std::vector<std::uint8_t> copy(data, data + sizeof(GiftRecord));
        const unsigned event = copy[4] % 5;  // a reserved byte the display never reads
        if (event == 0) room.window->OnRoomMessage(RW_GIFT_SLOTS, 1, reinterpret_cast<LParam>(copy.data()));
        else if (event == 1) room.window->OnRoomMessage(RW_TREASURE, 0, reinterpret_cast<LParam>(copy.data()));
        else if (event == 2)  // a lucky-gift bonus from the record's second 16 bytes
            room.window->OnRoomMessage(RW_LUCKY_GIFT, 0, reinterpret_cast<LParam>(copy.data() + 16));
        else room.window->OnRoomMessage(RW_GIFT, 0, reinterpret_cast<LParam>(copy.data()));
        data += sizeof(GiftRecord);
        size -= sizeof(GiftRecord);
    }
    room.loop.Advance(5000);
    room.window->gifts().effects().RunOnce();
    (void)room.window->gifts().display().LargeGiftHtml();
    if (room.window->lines().Lines().size() > 400) room.window->Reset();
    return 0;
}
