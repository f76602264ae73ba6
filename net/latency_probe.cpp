#include "net/latency_probe.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zv {
namespace {

constexpr int kWaitMs = 1000;
constexpr int kIpHeaderSize = 20;
constexpr int kEchoedTickOffset = kIpHeaderSize + 9;
constexpr int kMaxSkipped = 5;  // the fifth datagram that is no echo reply is taken as it is

std::atomic<std::uint16_t> probeId{0};
std::atomic<std::uint16_t> probeSequence{0};

std::uint32_t Tick() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

class Closer {
public:
    explicit Closer(int fd) : fd_(fd) {}
    ~Closer() { ::close(fd_); }
    Closer(const Closer&) = delete;
    Closer& operator=(const Closer&) = delete;

private:
    int fd_;
};

// Waits for the next datagram until `deadline`; false on time-out or error.
bool WaitReadable(int fd, std::chrono::steady_clock::time_point deadline) {
    using namespace std::chrono;
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    return left > 0 && poll(&p, 1, static_cast<int>(left)) == 1 && (p.revents & POLLIN);
}

}  // namespace

std::uint16_t InternetChecksum(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < count; i += 2) sum += static_cast<std::uint32_t>(bytes[i] | bytes[i + 1] << 8);
    if (count % 2) sum += bytes[count - 1];
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

void BuildEchoRequest(std::uint8_t (&out)[kEchoRequestSize], std::uint16_t id, std::uint16_t sequence,
                      std::uint32_t tick) {
    std::memset(out, 0, sizeof out);
    out[0] = 8;  // echo request, code 0
    std::memcpy(out + 4, &id, 2);
    std::memcpy(out + 6, &sequence, 2);
    std::memcpy(out + 9, &tick, 4);
    for (int i = 0; i < 32; ++i) out[13 + i] = static_cast<std::uint8_t>(0x20 + i);
    const std::uint16_t sum = InternetChecksum(out, sizeof out);
    std::memcpy(out + 2, &sum, 2);  // summed as it lies in memory, stored the same way
}

unsigned LatencyProbe(const char* host) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    if (!host || inet_pton(AF_INET, host, &to.sin_addr) != 1) return 0;
    const int fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd < 0) return 0;
    Closer closer(fd);

    std::uint8_t request[kEchoRequestSize];
    BuildEchoRequest(request, ++probeId, ++probeSequence, Tick());
    if (sendto(fd, request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) !=
        static_cast<ssize_t>(sizeof request))
        return 0;

    // Every read shares the one-second wait, so a stream of other ICMP
    // traffic cannot hold the probe longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    std::uint8_t reply[321] = {};
    for (int skipped = 0;;) {
        if (!WaitReadable(fd, deadline)) return 0;
        const ssize_t n = recv(fd, reply, sizeof reply, 0);
        if (n < kEchoedTickOffset + 4) return 0;  // failed, or too short to hold the tick
        if (reply[kIpHeaderSize] == 0 || ++skipped >= kMaxSkipped) break;
    }
    std::uint32_t sent;
    std::memcpy(&sent, reply + kEchoedTickOffset, 4);
    return Tick() - sent;
}

}  // namespace zv
