// The room window with a crowd, each figure beside a reference measured in
// the same run:
//  - a join reply listing 10,000 users applied to the list, sorted and
//    painted, against std::sort of the same 10,000 records;
//  - one user entering the room of 10,000 (listed, announced), against
//    placing one id into a sorted vector of 10,000;
//  - resident memory added by the 10,000 users, against their records' bytes;
//  - CPU while sitting in a quiet room (ZV_QUIET_SECONDS, 60 by default),
//    against a bare window of the same size for a sixth of that time.
#include <sys/resource.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/skin/skin_resources.h"
#include "platform/code_page.h"
#include "platform/qt_loop.h"
#include "room/room_events.h"
#include "room/room_messages.h"
#include "room/views/room_view.h"
#include "room/views/user_list_view.h"
#include "tests/room_window/room_parts.h"

namespace {

using namespace zv;
using Clock = std::chrono::steady_clock;

constexpr int kCrowd = 10000;
constexpr std::uint32_t kOwnId = 10001;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Resident pages from statm's second field.
long ResidentKb() {
    long size = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A crowd as a room server lists it: levels, titles and channels mixed.
std::vector<RoomUserRecord> Crowd(int n) {
    const std::uint32_t levels[] = {0, 64, 64, 64, 272, 528, 320, 576, 1088, 1552, 32, 2368};
    std::mt19937 random(7);
    std::vector<RoomUserRecord> crowd(n);
    for (int i = 0; i < n; ++i) {
        RoomUserRecord& r = crowd[i];
        r = {};
        r.userId = 100000 + std::uint32_t(i);
        r.level = levels[random() % std::size(levels)];
        r.channelId = 1 + random() % 3;
        r.userFlags = random() % 50 == 0 ? 0x01 : 0;
        r.badges = random() % 4 == 0 ? 0x3 : 0;
        SetField(r.nickname, sizeof r.nickname, "user" + std::to_string(i));
    }
    std::shuffle(crowd.begin(), crowd.end(), random);
    return crowd;
}

struct Room {
    QtLoop loop;
    testing::RoomParts parts{loop, ZV_PROGRAM_DIR};
    CWndRoom& room = *parts.room;
    SkinResources skin;
    bool skinLoaded = (LoadSkinFiles(skin, ZV_PROGRAM_DIR, "Skin"), true);  // before the view takes its pictures
    QWidget frame;
    ChatSpeedClocks clocks;
    QuickPhrases phrases;
    RoomView view{room, {parts.userEnv, clocks, phrases, nullptr, {}}, skin, &frame};

    Room() {
        frame.resize(1024, 736);
        room.Reset();
        room.users().Own().nicknameWide = u"bench";
        Rejoin();
        room.Show(true);
        frame.show();
    }

    // A join reply (which drops everybody else) and the room's three channels.
    void Rejoin() {
        JoinReplyHead head{};
        head.ownId = kOwnId;
        head.roomId = 8001;
        head.ownChannel = 1;
        room.OnRoomMessage(RW_JOINED, sizeof head, reinterpret_cast<LParam>(&head));
        for (std::uint32_t id = 1; id <= 3; ++id) {
            ChannelEntry e{};
            e.channelId = id;
            SetField(e.channelName, sizeof e.channelName, "channel" + std::to_string(id));
            room.OnRoomMessage(RW_ADD_CHANNEL_ROW, 0, reinterpret_cast<LParam>(&e));
        }
        room.OnChannelRowsRebuilt();
    }

    // User list events of at most 255 records each, as the server sends them, then the end mark.
    void List(std::vector<RoomUserRecord> records) {
        records.push_back(RoomUserRecord{});
        for (std::size_t at = 0; at < records.size(); at += 255) {
            const UserListCount count{0, std::uint32_t(std::min<std::size_t>(255, records.size() - at))};
            room.OnRoomMessage(RW_USER_LIST, reinterpret_cast<WParam>(&count),
                               reinterpret_cast<LParam>(records.data() + at));
        }
    }
    void PaintList() {
        QImage image(view.userList().size(), QImage::Format_ARGB32_Premultiplied);
        view.userList().render(&image);
    }
};

void Settle(int ms) {
    QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* quiet = std::getenv("ZV_QUIET_SECONDS");
    const int quietSeconds = quiet ? std::max(1, std::atoi(quiet)) : 60;

    Room room;
    Settle(200);
    const std::vector<RoomUserRecord> crowd = Crowd(kCrowd);

    // A join reply's user list of 10,000: applied, sorted and painted; the
    // median of several fresh visits (the machine is shared).
    const long before = ResidentKb();
    long after = 0;
    std::vector<double> joins;
    for (int run = 0; run < 7; ++run) {
        if (run > 0) room.Rejoin();
        const auto t0 = Clock::now();
        room.List(crowd);
        room.PaintList();
        joins.push_back(Ms(Clock::now() - t0));
        if (run == 0) after = ResidentKb();
    }
    const double firstJoinMs = joins[0];  // entries still to be made, not yet from the pool
    std::sort(joins.begin(), joins.end());
    const double joinMs = joins[joins.size() / 2];
    std::vector<double> sorts;
    for (int run = 0; run < 7; ++run) {
        std::vector<RoomUserRecord> copy = crowd;
        const auto s0 = Clock::now();
        std::sort(copy.begin(), copy.end(), [](const RoomUserRecord& a, const RoomUserRecord& b) {
            if (a.channelId != b.channelId) return a.channelId < b.channelId;
            if (a.level != b.level) return a.level > b.level;
            return a.userId < b.userId;
        });
        sorts.push_back(Ms(Clock::now() - s0));
    }
    std::sort(sorts.begin(), sorts.end());
    const double sortMs = sorts[sorts.size() / 2];
    const std::size_t rows = room.room.userList().GetTab(kTabAll).rows.size();

    // One user entering the room of 10,000, then leaving again.
    constexpr int kEntries = 300;
    Clock::duration entering{};
    for (int i = 0; i < kEntries; ++i) {
        RoomUserRecord r = Crowd(1)[0];
        r.userId = 900000 + std::uint32_t(i);
        r.channelId = 1;
        const auto e0 = Clock::now();
        room.room.OnRoomMessage(RW_USER_ENTERED, 0, reinterpret_cast<LParam>(&r));
        entering += Clock::now() - e0;
        std::uint32_t removed[4] = {8001, r.userId, r.userId, 0};
        room.room.OnRoomMessage(RW_USER_REMOVED, 0, reinterpret_cast<LParam>(removed));
    }
    const double enterUs = Ms(entering) * 1000 / kEntries;
    std::vector<std::uint32_t> ids(kCrowd);
    for (int i = 0; i < kCrowd; ++i) ids[i] = std::uint32_t(i * 2);
    const auto i0 = Clock::now();
    for (int i = 0; i < kEntries; ++i) {
        const std::uint32_t id = std::uint32_t(i * 37 % kCrowd * 2 + 1);
        ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
        ids.erase(std::lower_bound(ids.begin(), ids.end(), id));
    }
    const double insertUs = Ms(Clock::now() - i0) * 1000 / kEntries;

    std::printf("join list of %d users applied+sorted+painted  %8.2f ms median  (%zu rows in the all tab)\n", kCrowd, joinMs,
                rows);
    std::printf("  the first of the visits                      %8.2f ms\n", firstJoinMs);
    std::printf("std::sort of the same %d records           %8.2f ms (reference)\n", kCrowd, sortMs);
    std::printf("ratio                                         %8.1f x std::sort   goal: whole under 30 ms\n",
                joinMs / sortMs);
    std::printf("one user entering a room of %d             %8.1f us\n", kCrowd, enterUs);
    std::printf("sorted-vector insert of one id among %d    %8.1f us (reference)\n", kCrowd, insertUs);
    std::printf("ratio                                         %8.1f x   goal: under 1000 us\n", enterUs / insertUs);
    std::printf("resident memory added by %d users           %8ld KiB\n", kCrowd, after - before);
    std::printf("their records' bytes                          %8zu KiB (reference)\n",
                kCrowd * sizeof(RoomUserRecord) / 1024);
    std::fflush(stdout);

    // A quiet room: 40 users, the room's timers running, nobody talking.
    Room& quietRoom = room;
    quietRoom.Rejoin();
    quietRoom.List(Crowd(40));
    Settle(500);
    const double c0 = CpuSeconds();
    Settle(quietSeconds * 1000);
    const double roomCpu = (CpuSeconds() - c0) / quietSeconds * 100;
    quietRoom.frame.hide();
    QWidget bare;
    bare.resize(1024, 736);
    bare.show();
    Settle(500);
    const int bareSeconds = std::max(1, quietSeconds / 6);
    const double b0 = CpuSeconds();
    Settle(bareSeconds * 1000);
    const double bareCpu = (CpuSeconds() - b0) / bareSeconds * 100;
    std::printf("CPU in a quiet room over %d s                  %8.3f %% of a core\n", quietSeconds, roomCpu);
    std::printf("CPU of a bare window over %d s                 %8.3f %% (reference)   goal: room under 1 %%\n",
                bareSeconds, bareCpu);
    return 0;
}
