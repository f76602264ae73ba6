// Receiving side of the wire: reassembly and dispatch against memcpy of the
// same bytes, and the client socket on a loopback connection against a raw
// recv loop, both measured in this run.
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/caccclient_socket.h"
#include "net/cacdef_process.h"
#include "net/packet_header.h"
#include "net/reassembly_buffer.h"
#include "platform/test_loop.h"

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;
constexpr int kRead = 65536;  // what one read of a busy socket hands over

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Mostly small packets (chat, user records) with some large ones.
Bytes MixedStream(std::size_t total, int& packets) {
    // A fixed seed gives the same stream on every run, so the packet count and checksums can be
    // compared from one run to the next.
    std::mt19937 rng(7);
    Bytes s;
    packets = 0;
    // Growth stops only once the target is reached, so the last packet may run past `total`, but
    // no packet is ever cut short.
    while (s.size() < total) {
        const int roll = static_cast<int>(rng() % 100);
        // About 70 % of packets are 12 to 111 bytes, 25 % are 112 to 911 bytes and 5 % are 912 to
        // 4096 bytes; for example, a roll of 80 gives 112 plus a value from 0 to 799.
        const std::int32_t length = roll < 70 ? 12 + rng() % 100 : roll < 95 ? 112 + rng() % 800 : 912 + rng() % 3185;
        const std::size_t at = s.size();
        s.resize(at + static_cast<std::size_t>(length));
        // Each packet gets its own length and a type from 0 to 39, so Dispatch sees types on both
        // sides of its cut at 20.
        zv::BeginPacket(s.data() + at, static_cast<std::size_t>(length), static_cast<std::uint8_t>(rng() % 40), 0);
        ++packets;
    }
    return s;
}

// What a connection handler does first with each packet: check it, branch on its type.
struct Dispatch {
    std::uint64_t count = 0, sum = 0;
    int operator()(const std::uint8_t* p, int n) {
        const zv::PacketHeader h = zv::ReadPacketHeader(p);
        // A span whose length disagrees with its header is refused and not counted, so any framing
        // slip shows up as lost packets.
        if (h.length != n) return -1;
        ++count;
        // Reading the last byte for low types touches the packet's end, and adding the type for
        // the rest gives the branch a result the benchmark prints.
        sum += h.type < 20 ? p[n - 1] : h.type;
        return 0;
    }
};

void ReassemblyFigures(const Bytes& stream, int packets, int rounds) {
    // A single buffer serves every round; each round ends on a packet boundary, so no partial
    // packet carries over into the next.
    static zv::ReassemblyBuffer buffer;
    Dispatch dispatch;
    auto start = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (std::size_t at = 0; at < stream.size();) {
            // Each round is offered in kRead slices; the last slice is only what remains, for
            // example 33,554,432 mod 65536.
            const int want = static_cast<int>(std::min<std::size_t>(kRead, stream.size() - at));
            // The offset advances by what Feed reports it took, so bytes it did not take are
            // offered again at the start of the next slice.
            at += static_cast<std::size_t>(buffer.Feed(stream.data() + at, want, dispatch));
        }
    const double ours = Seconds(start);

    static std::uint8_t target[kRead];
    std::uint64_t sink = 0;
    start = Clock::now();
    for (int r = 0; r < rounds; ++r)
        for (std::size_t at = 0; at < stream.size(); at += kRead) {
            const std::size_t n = std::min<std::size_t>(kRead, stream.size() - at);
            std::memcpy(target, stream.data() + at, n);
            // Reading one copied byte into `sink`, and the empty asm with a memory clobber, stop
            // the compiler from removing the copy.
            sink += target[n / 2];
            asm volatile("" : : "r"(target) : "memory");
        }
    const double copy = Seconds(start);

    const double mb = double(stream.size()) * rounds / 1e6;
    std::printf("reassembly+dispatch: %.1f Mpackets/s, %.0f MB/s (%llu packets)\n",
                double(dispatch.count) / ours / 1e6, mb / ours, static_cast<unsigned long long>(dispatch.count));
    std::printf("memcpy same bytes:   %.0f MB/s\n", mb / copy);
    std::printf("ratio reassembly/memcpy time: %.2f (sink %llu)\n", ours / copy,
                static_cast<unsigned long long>(sink + dispatch.sum % 2));
    // Every packet of every round must reach Dispatch exactly once: `packets` times `rounds`.
    if (dispatch.count != std::uint64_t(packets) * rounds) std::printf("LOST PACKETS\n");
}

// A listener on 127.0.0.1 and a thread that writes `rounds` copies of the stream to whoever connects.
struct Sender {
    int listener = -1;
    std::uint16_t port = 0;
    std::thread thread;

    Sender(const Bytes& stream, int rounds) {
        // The zeroed address asks for port 0, so the kernel picks a free loopback port, which
        // getsockname then reads back.
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener, 1);
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        // The thread holds `stream` by reference, so the stream must outlive the Sender. Closing
        // the peer after the last round is what ends the reader's loop.
        thread = std::thread([this, &stream, rounds] {
            const int peer = accept(listener, nullptr, nullptr);
            for (int r = 0; r < rounds; ++r)
                for (std::size_t at = 0; at < stream.size();) {
                    const ssize_t n = send(peer, stream.data() + at, stream.size() - at, MSG_NOSIGNAL);
                    if (n <= 0) break;
                    at += static_cast<std::size_t>(n);
                }
            close(peer);
        });
    }
    // Joining waits until a client has connected and all rounds are sent, so each Sender needs a
    // client or this blocks.
    ~Sender() {
        thread.join();
        close(listener);
    }
};

// Any close, error or failed connect sets `done`, which ends the loop in SocketSeconds; packets go
// to the same Dispatch check used above.
class Counting final : public zv::CACDefProcess, public zv::IWindowProc {
public:
    explicit Counting(zv::CACCClientSocket& s) : socket(s) {}
    void OnConnected() override {}
    void OnConnectFailed() override { done = true; }
    void OnClosed() override { done = true; }
    void OnSocketError() override { done = true; }
    void OnReceiveError() override { done = true; }
    int OnPacket(const std::uint8_t* p, int n, zv::CACCClientSocket&) override { return dispatch(p, n); }
    // Every message for the handler's window, whatever its id, is passed to the socket's event
    // handler.
    zv::LResult OnMessage(unsigned, zv::WParam w, zv::LParam l) override { return socket.OnSocketEvent(w, l); }

    zv::CACCClientSocket& socket;
    Dispatch dispatch;
    bool done = false;
};

double SocketSeconds(const Bytes& stream, int rounds, std::uint64_t& packets) {
    Sender sender(stream, rounds);
    zv::TestLoop loop;
    zv::CACCClientSocket socket(loop);
    Counting handler(socket);
    socket.SetHandler(&handler);
    const auto start = Clock::now();
    // The clock starts before Connect, so the time to connect counts in the figure, as it does in
    // the raw recv loop.
    socket.Connect(loop.CreateWindow(handler), "127.0.0.1", sender.port, 6125);
    loop.RunUntil([&] { return handler.done; }, 120000);
    socket.Close();
    // The dispatched count is returned so main can print it beside the expected `packets` times
    // `kRounds`.
    packets = handler.dispatch.count;
    return Seconds(start);
}

double RawRecvSeconds(const Bytes& stream, int rounds, std::uint64_t& bytes) {
    Sender sender(stream, rounds);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(sender.port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    static std::uint8_t buffer[kRead];
    const auto start = Clock::now();
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    bytes = 0;
    // recv returns 0 once the sender closes its end after the last round.
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) bytes += static_cast<std::uint64_t>(n);
    close(fd);
    return Seconds(start);
}

}  // namespace

int main() {
    int packets = 0;
    // 32u << 20 is 33,554,432 bytes, a little more once the last packet runs over.
    const Bytes stream = MixedStream(32u << 20, packets);
    std::printf("stream: %zu bytes, %d packets, mean %.0f bytes\n", stream.size(), packets,
                double(stream.size()) / packets);
    ReassemblyFigures(stream, packets, 8);

    constexpr int kRounds = 8;
    std::uint64_t delivered = 0, raw = 0;
    // Both loopback runs send the same eight rounds, so their times can be compared directly.
    const double viaSocket = SocketSeconds(stream, kRounds, delivered);
    const double viaRecv = RawRecvSeconds(stream, kRounds, raw);
    const double mb = double(stream.size()) * kRounds / 1e6;
    std::printf("loopback CACCClientSocket on TestLoop: %.0f MB/s, %.2f Mpackets/s (%llu of %llu packets)\n",
                mb / viaSocket, double(delivered) / viaSocket / 1e6, static_cast<unsigned long long>(delivered),
                static_cast<unsigned long long>(packets) * kRounds);
    std::printf("loopback raw recv loop:                %.0f MB/s (%llu bytes)\n", double(raw) / 1e6 / viaRecv,
                static_cast<unsigned long long>(raw));
    std::printf("ratio socket/raw time: %.2f\n", viaSocket / viaRecv);
    return 0;
}
