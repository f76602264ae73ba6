// A burst of 10,000 chat events through the reassembly, the room handler's
// decoding and copy, the posted message and the main frame's relay to a room
// window, against a plain memcpy of the same bytes, both in this run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/caccclient_socket.h"
#include "net/packet_header.h"
#include "net/reassembly_buffer.h"
#include "platform/test_loop.h"
#include "room/room_events.h"
#include "room/room_records.h"
#include "room/room_relay.h"
#include "room/room_svr_client_handler.h"
#include "tests/room/relay_frame.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEvents = 10000;
// Feed gets at most 65536 bytes per call, so packets often straddle two calls and the reassembly
// must carry the partial one over.
constexpr int kRead = 65536;
// Both timings keep the best of 30 rounds, so a slow round caused by the machine does not count.
constexpr int kRounds = 30;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::vector<std::uint8_t> ChatBurst() {
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < kEvents; ++i) {
        // i % 60 adds 0 to 59 padding characters, so packet sizes vary across the burst.
        const std::string text = "chat line " + std::to_string(i) + std::string(std::size_t(i % 60), 'x');
        zv::ChatRecord head{};
        head.roomId = 1001;
        // The sender ids cycle through 50 values.
        head.senderId = 80000000u + std::uint32_t(i % 50);
        head.textLength = static_cast<std::uint16_t>(text.size());
        // The packet length counts the header, the record and the text. It sizes the stream growth
        // and goes into BeginPacket.
        const std::int32_t length = std::int32_t(12 + sizeof head + text.size());
        const std::size_t at = stream.size();
        // Pointers into the stream are taken only after resize, since resize can move the buffer.
        stream.resize(at + std::size_t(length));
        zv::BeginPacket(stream.data() + at, std::size_t(length), 19, 0);
        std::memcpy(stream.data() + at + 12, &head, sizeof head);
        std::memcpy(stream.data() + at + 12 + sizeof head, text.data(), text.size());
    }
    return stream;
}

// The room window's side: reads each chat line's text length, as a chat view would.
class Window final : public zv::IRoomWindow {
public:
    bool HasNativeWindow() const override { return true; }
    bool InRoom() const override { return true; }
    // The LParam is the posted copy; memcpy reads the record head without assuming anything about
    // its alignment.
    void OnRoomMessage(unsigned, zv::WParam, zv::LParam copy) override {
        zv::ChatRecord head;
        std::memcpy(&head, reinterpret_cast<const void*>(copy), sizeof head);
        ++lines;
        bytes += head.textLength;
    }
    void OnServerError(std::uint16_t) override {}
    void OnGiftNotice(const zv::GiftRecord&) override {}
    void OnInvitation(const zv::InviteRecord&) override {}
    void OnInvitationAnswer(const zv::InviteRecord&) override {}
    void OnChannelRowsRebuilt() override {}
    void OnChannelNamesChanged() override {}
    void OnChannelManagers(const zv::ManagerListRecord&, std::span<const std::uint32_t>) override {}
    // lines is checked against kEvents * kRounds at the end, and bytes sums every text length
    // seen.
    std::uint64_t lines = 0, bytes = 0;
};

}  // namespace

int main() {
    const std::vector<std::uint8_t> stream = ChatBurst();
    zv::TestLoop loop;
    zv::JoinParams join;
    zv::CACCClientSocket socket{loop};
    zv::CRoomSvrClientHandler handler{loop, socket, join};
    zv::RoomRelay relay{join};
    Window window;
    relay.SetRoomWindow(&window);
    zv::testing::RelayFrame frame{relay};
    handler.SetMainFrame(loop.CreateWindow(frame));
    handler.SetRoomOpen([] { return true; });
    // One buffer serves all rounds. Each round ends on a packet boundary, so no partial packet
    // carries into the next round.
    static zv::ReassemblyBuffer buffer;
    // Feed calls this for each complete packet it has assembled.
    auto deliver = [&](const std::uint8_t* p, int n) { return handler.OnPacket(p, n, socket); };

    // Both start far above any real time, so the first round always sets the minimum.
    double ours = 1e9, copy = 1e9;
    static std::uint8_t target[kRead];
    std::uint64_t sink = 0;
    for (int r = 0; r < kRounds; ++r) {
        auto start = Clock::now();
        // at advances by the count Feed reports as consumed, not by want.
        for (std::size_t at = 0; at < stream.size();) {
            const int want = static_cast<int>(std::min<std::size_t>(kRead, stream.size() - at));
            at += static_cast<std::size_t>(buffer.Feed(stream.data() + at, want, deliver));
            loop.RunPending();  // the main frame relays what the handler posted
        }
        ours = std::min(ours, Seconds(start));

        start = Clock::now();
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            const std::size_t n = std::min<std::size_t>(kRead, stream.size() - at);
            std::memcpy(target, stream.data() + at, n);
            // Reading one copied byte into sink gives the copies a result that is used.
            sink += target[n / 2];
            // The empty asm with a memory clobber tells the compiler that target may be read, so
            // the memcpy calls cannot be dropped.
            asm volatile("" : : "r"(target) : "memory");
        }
        copy = std::min(copy, Seconds(start));
    }
    // Megabytes here are decimal (1e6 bytes).
    const double mb = double(stream.size()) / 1e6;
    std::printf("burst: %d chat events, %.2f MB; best of %d rounds\n", kEvents, mb, kRounds);
    // For example, a best time of 0.005 s gives 10000 / 0.005 / 1e6 = 2.00 M events/s.
    std::printf("decode+copy+post+relay: %.3f ms (%.2f M events/s)\n", ours * 1e3, kEvents / ours / 1e6);
    std::printf("memcpy same bytes:      %.3f ms (%.0f MB/s)\n", copy * 1e3, mb / copy);
    std::printf("ratio decode-and-relay/memcpy time: %.1f (sink %llu)\n", ours / copy,
                static_cast<unsigned long long>(sink % 2));
    // The window counts across all rounds, so 30 rounds of 10,000 events should total 300,000
    // lines.
    if (window.lines != std::uint64_t(kEvents) * kRounds) std::printf("LOST EVENTS: %llu\n",
                                                                    static_cast<unsigned long long>(window.lines));
    return 0;
}
