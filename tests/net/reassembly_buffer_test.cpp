// Cutting a byte stream into packets: what is delivered, what waits, what is dropped.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "net/reassembly_buffer.h"
#include "tests/support/loopback.h"

namespace zv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A packet whose length field says `length` and whose other bytes are `fill`.
Bytes Packet(std::int32_t length, std::uint8_t fill, int size = -1) {
    // The size defaults to the length; another size gives a cut-short or padded packet. The length
    // is copied in host byte order into at most the first four bytes, so buffers shorter than four
    // still work.
    Bytes b(static_cast<std::size_t>(size < 0 ? length : size), fill);
    std::memcpy(b.data(), &length, std::min<std::size_t>(4, b.size()));
    return b;
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Keeps a copy of each delivered packet and returns `answer`: 0 lets cutting continue, while −1 is
// a rejection, as the tests below show.
struct Recorder {
    std::vector<Bytes> packets;
    int answer = 0;
    int operator()(const std::uint8_t* p, int n) {
        packets.emplace_back(p, p + n);
        return answer;
    }
};

class Reassembly : public ::testing::Test {
protected:
    // Returns Feed's result: the number of bytes taken, or −1 when the handler rejects a packet.
    int Feed(const Bytes& b) { return buffer.Feed(b.data(), static_cast<int>(b.size()), got); }

    ReassemblyBuffer buffer;
    Recorder got;
};

TEST_F(Reassembly, TwoPacketsAndATailInOneRead) {
    const Bytes a = Packet(20, 0xA1), b = Packet(12, 0xB2), c = Packet(30, 0xC3);
    // 20 + 12 + 3 = 35 bytes: two whole packets and the first three bytes of c.
    Feed(Join({a, b, Bytes(c.begin(), c.begin() + 3)}));
    ASSERT_EQ(got.packets.size(), 2u);
    EXPECT_EQ(got.packets[0], a);
    EXPECT_EQ(got.packets[1], b);
    ASSERT_EQ(buffer.fill(), 3);
    EXPECT_EQ(0, std::memcmp(buffer.data(), c.data(), 3)) << "the tail moves to the buffer start";
    // The remaining 27 bytes complete c.
    Feed(Bytes(c.begin() + 3, c.end()));
    ASSERT_EQ(got.packets.size(), 3u);
    EXPECT_EQ(got.packets[2], c);
    EXPECT_EQ(buffer.fill(), 0);
}

TEST_F(Reassembly, FourBytesAloneAreNotLookedAt) {
    const Bytes p = Packet(5, 0x77);
    // The length field alone is not read: the four bytes wait until a fifth arrives.
    Feed(Bytes(p.begin(), p.begin() + 4));
    EXPECT_TRUE(got.packets.empty());
    EXPECT_EQ(buffer.fill(), 4);
    Feed({0x77});
    ASSERT_EQ(got.packets.size(), 1u);
    EXPECT_EQ(got.packets[0], p);
}

TEST_F(Reassembly, ShortPacketsAreCutAfterMoreThanFourBytes) {
    // Lengths 1..4 are valid: they are cut once a fifth byte shows they are complete.
    Feed(Join({Packet(1, 0, 4), Bytes{0xEE}}));
    ASSERT_EQ(got.packets.size(), 1u);
    // The delivered byte is the low byte of the length 1, which assumes a little-endian host.
    EXPECT_EQ(got.packets[0], Bytes({1}));
    EXPECT_EQ(buffer.fill(), 4);
}

TEST_F(Reassembly, LengthOutOfRangeDropsEverythingButKeepsGoing) {
    // Valid lengths run from 1 to 4096; each of these lies outside that range.
    for (std::int32_t bad : {0, -1, 4097, INT32_MIN}) {
        SCOPED_TRACE(bad);
        got.packets.clear();
        const Bytes good = Packet(12, 5);
        // The good packet is delivered. The bad header, its 40 bytes and the valid 12-byte packet
        // behind it are all discarded.
        Feed(Join({good, Packet(bad, 2, 40), Packet(12, 3)}));
        ASSERT_EQ(got.packets.size(), 1u);
        EXPECT_EQ(buffer.fill(), 0) << "everything behind the bad header is dropped";
        // The next bytes start a new packet.
        const Bytes next = Packet(16, 4);
        Feed(next);
        ASSERT_EQ(got.packets.size(), 2u);
        EXPECT_EQ(got.packets[1], next);
    }
}

TEST_F(Reassembly, LargestPacketIsDeliveredInPieces) {
    const Bytes p = Packet(4096, 0x5E);
    // 4095 of 4096 bytes wait for the last one.
    Feed(Bytes(p.begin(), p.begin() + 4095));
    EXPECT_TRUE(got.packets.empty());
    // The last byte arrives together with an 8-byte piece whose length says 4097.
    Feed(Join({Bytes(p.end() - 1, p.end()), Packet(4097, 0, 8)}));
    ASSERT_EQ(got.packets.size(), 1u);
    EXPECT_EQ(got.packets[0], p);
    EXPECT_EQ(buffer.fill(), 0) << "the 4097 header behind it is dropped";
}

TEST_F(Reassembly, RejectedPacketEmptiesTheBufferAndStops) {
    got.answer = -1;
    // The handler rejects the first packet: Feed returns −1 at once, the second packet is never
    // delivered and the partial third is dropped.
    EXPECT_EQ(Feed(Join({Packet(12, 1), Packet(12, 2), Packet(30, 3, 8)})), -1);
    EXPECT_EQ(got.packets.size(), 1u);
    EXPECT_EQ(buffer.fill(), 0);
}

TEST_F(Reassembly, HandlerResetStopsTheCut) {
    // A handler that closes its connection mid-read must see nothing more.
    int calls = 0;
    // Resetting from inside the handler must end the current Feed, so `calls` stays at 1.
    auto closing = [&](const std::uint8_t*, int) {
        ++calls;
        buffer.Reset();
        return 0;
    };
    const Bytes two = Join({Packet(12, 1), Packet(12, 2)});
    buffer.Feed(two.data(), static_cast<int>(two.size()), closing);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(buffer.fill(), 0);
}

TEST_F(Reassembly, FeedTakesNoMoreThanTheFreeSpace) {
    // 50 of the 100 bytes wait in the buffer.
    const Bytes wait = Packet(100, 1, 50);
    Feed(wait);
    const Bytes big(ReassemblyBuffer::kSize, 0);
    // Feed takes only the kSize − 50 free bytes and returns that count; the rest stays with the
    // caller.
    EXPECT_EQ(Feed(big), ReassemblyBuffer::kSize - 50);
}

// A connected TCP pair on 127.0.0.1; fds[0] non-blocking with a large receive buffer.
void LoopbackPair(int (&fds)[2]) {
    const testing::Listener listener(1);
    ASSERT_TRUE(listener.ok());
    fds[0] = socket(AF_INET, SOCK_STREAM, 0);
    // The receive buffer is enlarged before connect, so the TCP window can hold the large burst.
    int size = 1 << 20;
    setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    ASSERT_EQ(0, connect(fds[0], listener.address(), listener.kAddressSize));
    fds[1] = listener.Accept();
    // Made non-blocking only after connect, so connect completes normally and Receive can read
    // until no data is left.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
}

// Real sockets: the read-ready path and its drain.
class SocketReassembly : public Reassembly {
protected:
    void SetUp() override {
        LoopbackPair(fds);
    }
    void TearDown() override {
        close(fds[0]);
        // A test may already have closed fds[1] and set it to −1.
        if (fds[1] >= 0) close(fds[1]);
    }
    // Sends on the blocking end until every byte is written; a failed ASSERT returns from Write
    // only, while the test records the failure.
    void Write(const Bytes& b) {
        std::size_t done = 0;
        while (done < b.size()) {
            const ssize_t n = send(fds[1], b.data() + done, b.size() - done, 0);
            ASSERT_GT(n, 0) << "the test burst must fit the socket buffers";
            done += static_cast<std::size_t>(n);
        }
    }
    int fds[2] = {-1, -1};
};

TEST_F(SocketReassembly, BurstLargerThanTheBufferIsDrainedInOneEvent) {
    Bytes stream;
    int count = 0;
    // Sizes step by 97 and wrap through % 4085 + 12, staying within 12..4096, until the stream
    // exceeds twice the buffer plus 1000. `count` numbers the packets and gives each its fill
    // byte.
    for (int size = 12; stream.size() < 2 * ReassemblyBuffer::kSize + 1000; size = (size + 97) % 4085 + 12, ++count) {
        const Bytes p = Packet(size, static_cast<std::uint8_t>(count));
        stream.insert(stream.end(), p.begin(), p.end());
    }
    Write(stream);
    auto delivered = [&] {
        std::size_t bytes = 0;
        for (auto& p : got.packets) bytes += p.size();
        return bytes;
    };
    // One event: the first read fills the whole buffer, so it must read again.
    EXPECT_EQ(buffer.Receive(fds[0], got), ReassemblyBuffer::Outcome::Done);
    // More than a buffer's worth delivered proves Receive read again within the same event.
    EXPECT_GT(delivered(), std::size_t(ReassemblyBuffer::kSize));
    // TCP hands over the rest as the window opens; further events take it.
    for (int events = 0; delivered() < stream.size() && events < 1000; ++events) buffer.Receive(fds[0], got);
    ASSERT_EQ(static_cast<int>(got.packets.size()), count);
    Bytes back;
    for (auto& p : got.packets) back.insert(back.end(), p.begin(), p.end());
    // Joined, the packets give back the stream byte for byte, with none lost, doubled or
    // reordered.
    EXPECT_EQ(back, stream);
}

TEST_F(SocketReassembly, NothingToReadEndsQuietly) {
    // An empty non-blocking socket ends the event with Done and delivers nothing.
    EXPECT_EQ(buffer.Receive(fds[0], got), ReassemblyBuffer::Outcome::Done);
    // 20 bytes of a 40-byte packet arrive and wait in the buffer.
    Write(Packet(40, 9, 20));
    EXPECT_EQ(buffer.Receive(fds[0], got), ReassemblyBuffer::Outcome::Done);
    EXPECT_EQ(buffer.fill(), 20);
}

TEST_F(SocketReassembly, PeerCloseIsAReceiveError) {
    // Closing the peer makes the next read see the end of the stream.
    close(fds[1]);
    fds[1] = -1;
    EXPECT_EQ(buffer.Receive(fds[0], got), ReassemblyBuffer::Outcome::ReceiveError);
}

TEST_F(SocketReassembly, RejectedPacketIsAReceiveError) {
    got.answer = -1;
    Write(Packet(12, 1));
    // A rejected packet ends the event with ReceiveError and empties the buffer.
    EXPECT_EQ(buffer.Receive(fds[0], got), ReassemblyBuffer::Outcome::ReceiveError);
    EXPECT_EQ(buffer.fill(), 0);
}

}  // namespace
}  // namespace zv
