// A relay that sends junk: malformed RTP, RTCP and control datagrams must
// neither crash the engine nor stop its pipeline; pictures that follow still
// decode.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "outside/avmodule/relay_protocol.h"

namespace zv::av::testing {
namespace {

constexpr std::uint32_t kHolder = 30001;
constexpr std::uint32_t kViewer = 30002;

// Forwards the holder's RTP to the viewer and the viewer's RTCP to the holder,
// after flooding the viewer with junk.
class JunkRelay {
public:
    // Binding port 0 on loopback lets the kernel pick a free port, and getsockname reads it back.
    // The thread starts last so that Run only ever sees fd_ and port_ already set.
    JunkRelay() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t n = sizeof local;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &n);
        port_ = ntohs(local.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    // Run polls with a 50 ms timeout, so it sees quit_ soon after it is set. The socket is closed
    // only after join, so the thread never uses a closed descriptor.
    ~JunkRelay() {
        quit_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::uint16_t port() const { return port_; }
    int junkSent() const { return junkSent_; }
    // The ports the relay has heard from.
    std::set<std::uint16_t> clients() const {
        std::lock_guard lock(mutex_);
        return clients_;
    }

private:
    // Learns the holder's address from its RegisterSender request and the viewer's from its
    // Subscribe. It never answers control requests, and it forwards media only when it comes from
    // the holder's port.
    void Run() {
        std::uint8_t buffer[2048];
        sockaddr_in holder{}, viewer{};
        bool haveHolder = false, haveViewer = false;
        while (!quit_) {
            pollfd p{fd_, POLLIN, 0};
            // A timeout or a poll error just goes round the loop again, which is how a set quit_
            // gets noticed.
            if (::poll(&p, 1, 50) <= 0) continue;
            sockaddr_in from{};
            socklen_t n = sizeof from;
            const ssize_t size = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &n);
            if (size <= 0) continue;
            {
                std::lock_guard lock(mutex_);
                // Every sending port is recorded, even those that send only control datagrams; the
                // socket test compares these ports with the sockets the process holds.
                clients_.insert(ntohs(from.sin_port));
            }
            const auto kind = relay::Classify(buffer, std::size_t(size));
            // Byte 5 is the request type, as the RequestLayout test shows with Subscribe as 3. It
            // is read only once Classify has called the datagram Control.
            if (kind == relay::Datagram::Control && buffer[5] == std::uint8_t(relay::Request::RegisterSender)) {
                holder = from;
                haveHolder = true;
            } else if (kind == relay::Datagram::Control && buffer[5] == std::uint8_t(relay::Request::Subscribe)) {
                // Junk goes only to the first subscriber and is sent before the viewer is
                // recorded, so repeated Subscribe requests do not flood it again.
                if (!haveViewer) SendJunk(from);
                viewer = from;
                haveViewer = true;
            } else if (kind == relay::Datagram::Rtcp && haveHolder) {
                // Key frame requests reach the holder, as through the real relay.
                ::sendto(fd_, buffer, std::size_t(size), 0, reinterpret_cast<sockaddr*>(&holder), sizeof holder);
            } else if ((kind == relay::Datagram::Video || kind == relay::Datagram::Audio) && haveHolder &&
                       haveViewer && from.sin_port == holder.sin_port) {
                ::sendto(fd_, buffer, std::size_t(size), 0, reinterpret_cast<sockaddr*>(&viewer), sizeof viewer);
            }
        }
    }

    void Send(const sockaddr_in& to, const std::vector<std::uint8_t>& data) {
        ::sendto(fd_, data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ++junkSent_;
    }

    // The fixed seed makes the junk the same on every run. It sends 200 × 2 datagrams, then 6
    // control prefixes, 1 RTCP and 1 random, 408 in all. A junkSent() above 400 therefore means
    // the batch has reached the control prefixes.
    void SendJunk(const sockaddr_in& to) {
        std::mt19937 rng(7);
        auto random = [&](std::size_t size) {
            std::vector<std::uint8_t> bytes(size);
            for (auto& b : bytes) b = std::uint8_t(rng());
            return bytes;
        };
        for (int i = 0; i < 200; ++i) {
            // Sizes run from 12 to 1211 bytes, so there is always room for the SSRC written at
            // bytes 8 to 11.
            auto rtp = random(12 + rng() % 1200);
            rtp[0] = 0x80 | (rng() & 0x3F);  // version 2, any flags
            // The payload type is video or audio with a random marker bit. The SSRC comes from
            // StreamSsrc for the holder, so the junk looks like the holder's own streams.
            rtp[1] = (rng() & 1 ? kPayloadVideo : kPayloadAudio) | (rng() & 0x80);
            const std::uint32_t ssrc = htonl(relay::StreamSsrc(kHolder, rtp[1] & 0x7F));
            std::memcpy(&rtp[8], &ssrc, 4);
            Send(to, rtp);
            // The follow-up datagram has 0 to 63 random bytes and can be empty.
            Send(to, random(rng() % 64));
        }
        // Each size cuts or pads the magic prefix with 0x91 bytes. 11, 12 and 13 sit on either
        // side of the 12-byte reply that the protocol test parses.
        for (std::size_t size : {0, 1, 4, 11, 12, 13}) {
            std::vector<std::uint8_t> control(relay::kMagic.begin(), relay::kMagic.end());
            control.resize(size, 0x91);
            Send(to, control);
        }
        auto rtcp = random(40);
        // 0x81 and type 206 make a feedback header that Classify treats as RTCP. A length of
        // 0xFFFF words runs far past the 40 bytes actually sent, like the overrun case in the
        // protocol test.
        rtcp[0] = 0x81, rtcp[1] = 206, rtcp[2] = 0xFF, rtcp[3] = 0xFF;
        Send(to, rtcp);
        Send(to, random(1500));
    }

    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> quit_{false};
    // junkSent_ is atomic because the relay thread writes it while the test thread reads it.
    // mutex_ guards only clients_.
    std::atomic<int> junkSent_{0};
    mutable std::mutex mutex_;
    std::set<std::uint16_t> clients_;
    std::thread thread_;
};

// The viewer subscribes first, so the whole junk batch reaches it before any holder exists. The
// holder starts only after more than 400 junk datagrams have gone out.
TEST(EngineHostileRelay, JunkFromTheRelayLeavesTheEngineShowingPictures) {
    PictureLog pictures;
    SoundLog sound;
    JunkRelay relay;
    auto viewer = StartEngine(relay.port(), kViewer);
    Watch(*viewer, kHolder, pictures, sound);
    ASSERT_TRUE(WaitFor([&] { return relay.junkSent() > 400; }));
    auto holder = StartEngine(relay.port(), kHolder);
    ASSERT_TRUE(Publish(*holder, kHolder));
    EXPECT_TRUE(WaitFor([&] { return pictures.counters().size() >= 5; }, std::chrono::seconds(8)));
    EXPECT_TRUE(WaitFor([&] { return sound.Peak() > 3000; }));
}

struct InternetSocket {
    std::string table;  // "udp", "tcp6", ...
    std::uint16_t port;
};

// The IP sockets this process holds, from the kernel's tables.
std::vector<InternetSocket> OwnInternetSockets() {
    // A descriptor link such as socket:[12345] yields 12345: substr(8, size - 9) drops the
    // 8-character prefix and the closing bracket. Links that cannot be read come back empty and
    // are skipped.
    std::set<std::string> inodes;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(fd.path(), error).string();
        if (target.rfind("socket:[", 0) == 0) inodes.insert(target.substr(8, target.size() - 9));
    }
    std::vector<InternetSocket> found;
    for (const char* table : {"udp", "udp6", "tcp", "tcp6", "raw", "raw6", "udplite", "udplite6"}) {
        // A table the kernel does not provide opens as a failed stream, so getline fails at once
        // and the table adds nothing.
        std::ifstream file(std::string("/proc/net/") + table);
        std::string line;
        std::getline(file, line);  // column titles
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            // The tenth column is the inode. The local address is hex address, colon, hex port, so
            // 0100007F:1F90 gives port 8080; IPv6 addresses there have no colons, so the first
            // colon is the right one.
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (inodes.count(inode))
                found.push_back({table, std::uint16_t(std::stoul(local.substr(local.find(':') + 1), nullptr, 16))});
        }
    }
    return found;
}

TEST(EngineHostileRelay, EnginesHoldNoSocketButTheOneTowardTheirRelayAndCloseIt) {
    PictureLog pictures;
    SoundLog sound;
    JunkRelay relay;
    auto viewer = StartEngine(relay.port(), kViewer);
    auto holder = StartEngine(relay.port(), kHolder);
    Watch(*viewer, kHolder, pictures, sound);
    ASSERT_TRUE(Publish(*holder, kHolder));
    ASSERT_TRUE(WaitFor([&] { return pictures.counters().size() >= 5; }, std::chrono::seconds(8)));

    // Every socket is UDP and is either the relay's own or one the relay has
    // heard from: one per engine, however many streams it sends and receives.
    std::set<std::uint16_t> expected = relay.clients();
    // Two client ports are expected, one per engine, however many streams each engine has.
    EXPECT_EQ(expected.size(), 2u);
    // The relay's own socket lives in this process too, so it belongs among the expected ports.
    expected.insert(relay.port());
    std::set<std::uint16_t> ports;
    for (const auto& socket : OwnInternetSockets()) {
        EXPECT_EQ(socket.table, "udp") << socket.port;
        ports.insert(socket.port);
    }
    EXPECT_EQ(ports, expected);

    // A room window that closes takes its engine's socket along.
    holder.reset();
    viewer.reset();
    const auto left = OwnInternetSockets();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].port, relay.port());
}

}  // namespace
}  // namespace zv::av::testing
