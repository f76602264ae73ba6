// Gifts, each figure beside a reference measured in the same run:
//  - 20,000 gift events of bystanders made into lines (catalogue look-up,
//    names, the scroll's public line), against 20,000 chat events made into
//    chat lines by the chat's renderer;
//  - reading the default gift.conf, against reading textinfo.conf, per kilobyte;
//  - the effect player's start to its first frame (from the spawn, and as the
//    program saw it from its main) and its peak memory, against a bare Qt
//    program playing the same animation (nine starts each, in turn, the median).
#include <sys/wait.h>
#include <spawn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/tables/unicode_text_file.h"
#include "platform/code_page.h"
#include "platform/test_loop.h"
#include "room/room_messages.h"
#include "tests/room_window/room_parts.h"

extern char** environ;

namespace {

using namespace zv;
using Clock = std::chrono::steady_clock;
constexpr int kEvents = 20000;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Room {
    TestLoop loop;
    testing::RoomParts parts{loop, ZV_PROGRAM_DIR};
    CWndRoom& room = *parts.room;
    Room() {
        room.gifts().Stop();
        room.gifts().effects().SetStarter([](const EffectCommand&) {});
        JoinReplyHead head{};
        head.ownId = 10001;
        head.roomId = 8001;
        room.OnRoomMessage(RW_JOINED, sizeof head, reinterpret_cast<LParam>(&head));
        std::vector<RoomUserRecord> users(3);
        for (std::uint32_t i = 0; i < 2; ++i) {
            users[i].userId = 20001 + i;
            users[i].level = 64;
            users[i].channelId = 1;
            SetField(users[i].nickname, 32, ToCodePage(u"夜色温柔"));
        }
        const UserListCount count{0, 3};
        room.OnRoomMessage(RW_USER_LIST, reinterpret_cast<WParam>(&count), reinterpret_cast<LParam>(users.data()));
    }
};

double GiftLines(Room& r) {
    GiftRecord g{};
    g.roomId = 8001;
    g.senderId = 20001;
    g.targetId = 20002;
    g.count = 9;
    g.sendKind = 2;
    g.serverFields[8] = 2;
    SetField(g.senderName, 32, ToCodePage(u"夜色温柔"));
    SetField(g.targetName, 32, ToCodePage(u"清风徐来"));
    const auto start = Clock::now();
    for (int i = 0; i < kEvents; ++i) {
        g.giftId = 1 + i % 9;
        r.room.OnRoomMessage(RW_GIFT, 0, reinterpret_cast<LParam>(&g));
        if (i % 50 == 49) r.loop.Advance(1000);  // the scroll writes them out
    }
    return Ms(Clock::now() - start);
}

double ChatLines(Room& r) {
    const std::string text = ToCodePage(u"欢迎大家来到星光大道，今晚的主题是经典老歌");
    std::vector<std::uint8_t> copy(sizeof(ChatRecord) + text.size() + 1);
    ChatRecord head{};
    head.roomId = 8001;
    head.senderId = 20001;
    head.textLength = std::uint16_t(text.size());
    SetField(head.senderName, 32, ToCodePage(u"夜色温柔"));
    std::memcpy(copy.data(), &head, sizeof head);
    std::memcpy(copy.data() + sizeof head, text.data(), text.size());
    const auto start = Clock::now();
    for (int i = 0; i < kEvents; ++i) r.room.OnRoomMessage(RW_CHAT, 0, reinterpret_cast<LParam>(copy.data()));
    return Ms(Clock::now() - start);
}

// Microseconds per kilobyte of reading `text` with `read`, over enough rounds.
template <typename Read>
double PerKb(const std::u16string& text, Read read) {
    constexpr int kRounds = 300;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) read(text);
    return Ms(Clock::now() - start) * 1000 / kRounds / (text.size() * 2 / 1024.0);
}

struct Run {
    double firstFrameMs = 0;  // from the spawn to the first-frame line, so loading the program counts
    double inProcessMs = 0;   // what the program measured itself from its main()
    long peakKb = 0;
};

// Starts `argv`, times its "first-frame-ms=" line, waits for it to end.
Run Start(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const auto started = Clock::now();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    Run run;
    if (rc != 0) {
        close(out[0]);
        return run;
    }
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, std::size_t(n));
        if (run.firstFrameMs == 0 && text.find("first-frame-ms=") != std::string::npos)
            run.firstFrameMs = Ms(Clock::now() - started);
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (auto at = text.find("first-frame-ms="); at != std::string::npos)
        run.inProcessMs = std::stod(text.substr(at + 15));
    if (auto at = text.find("peak-kb="); at != std::string::npos) run.peakKb = std::stol(text.substr(at + 8));
    return run;
}

constexpr int kStarts = 9;

Run Median(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.firstFrameMs < b.firstFrameMs; });
    return runs[runs.size() / 2];
}

// The two programs started in turn, so both meet the same load on the machine.
std::pair<Run, Run> CompareStarts(const std::vector<std::string>& first, const std::vector<std::string>& second) {
    std::vector<Run> a, b;
    for (int i = 0; i < kStarts; ++i) {
        a.push_back(Start(first));
        b.push_back(Start(second));
    }
    return {Median(a), Median(b)};
}

}  // namespace

int main() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Room room;
    const double chat = ChatLines(room);
    const double gifts = GiftLines(room);
    std::printf("gift lines: %d events %.1f ms, chat lines %.1f ms, ratio %.2f\n", kEvents, gifts, chat, gifts / chat);

    const auto conf = ReadUnicodeTextFile(std::filesystem::path(ZV_PROGRAM_DIR) / "items/gift.conf");
    const auto texts = ReadUnicodeTextFile(std::filesystem::path(ZV_PROGRAM_DIR) / "data/textinfo.conf");
    if (conf && texts) {
        const double giftKb = PerKb(*conf, [](const std::u16string& t) {
            CGiftCatalogue c;
            c.LoadText(t);
        });
        const double textKb = PerKb(*texts, [](const std::u16string& t) {
            CTextInfoMgr m;
            m.LoadText(t);
        });
        std::printf("gift.conf: %.1f us/KB, textinfo.conf %.1f us/KB, ratio %.2f\n", giftKb, textKb, giftKb / textKb);
    }

    const std::string effect = std::string(ZV_PROGRAM_DIR) + "/swf/1.gif";
    const auto [player, bare] = CompareStarts({ZV_PLAYER, effect, "--report"}, {ZV_BARE_MOVIE, effect});
    std::printf("effect player: start to first frame %.0f ms (%.0f ms after main), peak %ld KB\n", player.firstFrameMs,
                player.inProcessMs, player.peakKb);
    std::printf("bare Qt movie: start to first frame %.0f ms (%.0f ms after main), peak %ld KB\n", bare.firstFrameMs,
                bare.inProcessMs, bare.peakKb);
    std::printf("effect player / bare Qt movie: first frame ratio %.2f, memory ratio %.2f\n",
                player.firstFrameMs / std::max(1.0, bare.firstFrameMs), double(player.peakKb) / std::max(1L, bare.peakKb));
    return 0;
}
