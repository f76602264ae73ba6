// The engine's side of the relay's datagrams, and the frame counter strip.
#include <gtest/gtest.h>

#include <vector>

#include "outside/avmodule/av_module.h"
#include "outside/avmodule/frame_counter.h"
#include "outside/avmodule/relay_protocol.h"

namespace zv::av::relay {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a 12-byte control reply: the magic, version 1, the type, user id 10001 in little-endian
// bytes 6 to 9, payload 99 and the status. Any extra bytes are zero counters.
Bytes Reply(std::uint8_t type, std::uint8_t status, std::size_t extra = 0) {
    Bytes b = {'Z', 'V', 'M', 'R', 1, type, 0x11, 0x27, 0, 0, 99, status};
    b.resize(b.size() + extra, 0);
    return b;
}

// A request is the reply header without its status byte, 11 bytes long. Its type is 3, and the
// matching reply type 0x83 is that value with the high bit set.
TEST(RelayProtocol, RequestLayout) {
    EXPECT_EQ(EncodeRequest(Request::Subscribe, 10001, kPayloadVideo),
              (Bytes{'Z', 'V', 'M', 'R', 1, 3, 0x11, 0x27, 0, 0, 99}));
    EXPECT_EQ(EncodeRequest(Request::KeepAlive, 0, 0).size(), kRequestSize);
}

TEST(RelayProtocol, RepliesAreParsedOrRefused) {
    const auto ok = ParseReply(Reply(0x83, 0).data(), kReplySize);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->type, Request::Subscribe);
    EXPECT_EQ(ok->userId, 10001u);
    EXPECT_EQ(ok->payload, 99);
    EXPECT_EQ(ParseReply(Reply(0x81, 1).data(), kReplySize)->status, Status::Refused);

    // A stats reply carries kStatsCount four-byte counters after the header. Putting 7 in the
    // first byte of Resent reads back as 7, so the counters are stored low byte first.
    Bytes stats = Reply(0x91, 0, 4 * kStatsCount);
    stats[kReplySize + 4 * std::size_t(Counter::Resent)] = 7;
    EXPECT_EQ(ParseReply(stats.data(), stats.size())->counters[std::size_t(Counter::Resent)], 7u);

    // Each case must be refused outright rather than parsed into some reply; c.what names the case
    // that fails.
    struct Case {
        const char* what;
        Bytes bytes;
    } bad[] = {
        {"short", [] { auto b = Reply(0x83, 0); b.pop_back(); return b; }()},
        {"a request, not a reply", Reply(0x03, 0)},
        {"other version", [] { auto b = Reply(0x83, 0); b[4] = 2; return b; }()},
        {"unknown status", Reply(0x83, 9)},
        {"stats without counters", Reply(0x91, 0, 4)},
        {"not control", Bytes(12, 0x80)},
    };
    for (const auto& c : bad) EXPECT_FALSE(ParseReply(c.bytes.data(), c.bytes.size())) << c.what;
}

// The RTP cases put the version in the top two bits, so 0x40 is Other. The payload type is checked
// without the marker bit, so 0x80|97 is Audio; 96 and a 3-byte or empty datagram are Other.
TEST(RelayProtocol, DatagramsAreSorted) {
    struct Case {
        Bytes bytes;
        Datagram kind;
    } cases[] = {
        {Reply(0x85, 0), Datagram::Control},
        {{0x81, 206, 0, 2, 0, 0, 0, 0, 0, 0, 0x27, 0x11}, Datagram::Rtcp},
        {{0x80, 99, 0, 1, 0, 0, 0, 0, 0, 0, 0x27, 0x11}, Datagram::Video},
        {{0x80, 0x80 | 97, 0, 1, 0, 0, 0, 0, 0, 0, 0x27, 0x11}, Datagram::Audio},
        {{0x80, 96, 0, 1, 0, 0, 0, 0, 0, 0, 0x27, 0x11}, Datagram::Other},
        {{0x40, 99, 0, 1, 0, 0, 0, 0, 0, 0, 0x27, 0x11}, Datagram::Other},
        {{0x80, 99, 0}, Datagram::Other},
        {{}, Datagram::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(Classify(c.bytes.data(), c.bytes.size()), c.kind);
}

TEST(RelayProtocol, PictureLossRequestsInCompoundRtcp) {
    // Each length field counts 32-bit words minus one: the report is 8 bytes, the NACK 16 and the
    // PLI 12. Only the PLI's media SSRC at bytes 8 to 11 is reported, although the NACK names the
    // same SSRC.
    const Bytes receiverReport = {0x80, 201, 0, 1, 0, 0, 0, 1};
    const Bytes pli = {0x81, 206, 0, 2, 0, 0, 0, 1, 0, 0, 0x27, 0x11};
    const Bytes nack = {0x81, 205, 0, 3, 0, 0, 0, 1, 0, 0, 0x27, 0x11, 0, 5, 0, 0};
    Bytes compound = receiverReport;
    compound.insert(compound.end(), nack.begin(), nack.end());
    compound.insert(compound.end(), pli.begin(), pli.end());
    EXPECT_EQ(PictureLossRequests(compound.data(), compound.size()), std::vector<std::uint32_t>{10001});
    // A length running past the end stops the walk.
    Bytes overrun = pli;
    // A length of 9 claims 40 bytes where only 12 exist, so no request is returned.
    overrun[3] = 9;
    EXPECT_TRUE(PictureLossRequests(overrun.data(), overrun.size()).empty());
}

TEST(RelayProtocol, FeedbackLayout) {
    // The NACK carries packet id 0x1234 and a zero bitmask, with the sender SSRC left zero, as in
    // the PLI.
    EXPECT_EQ(EncodeNack(10001, 0x1234), (Bytes{0x81, 205, 0, 3, 0, 0, 0, 0, 0, 0, 0x27, 0x11, 0x12, 0x34, 0, 0}));
    const auto pli = EncodePictureLoss(10001);
    EXPECT_EQ(pli, (Bytes{0x81, 206, 0, 2, 0, 0, 0, 0, 0, 0, 0x27, 0x11}));
    EXPECT_EQ(Classify(pli.data(), pli.size()), Datagram::Rtcp);
    EXPECT_EQ(PictureLossRequests(pli.data(), pli.size()), std::vector<std::uint32_t>{10001});
}

TEST(RelayProtocol, StreamSsrcsKeepAudioAndVideoApart) {
    EXPECT_EQ(StreamSsrc(10001, kPayloadVideo), 10001u);
    EXPECT_EQ(StreamSsrc(10001, kPayloadAudio), 10001u ^ 0x80000000u);
    // Audio flips the top bit of the user id. UserOfSsrc undoes this even for 4000000000, whose
    // top bit is already set.
    EXPECT_EQ(UserOfSsrc(StreamSsrc(4000000000u, kPayloadAudio), kPayloadAudio), 4000000000u);
}

TEST(FrameCounter, ReadsBackWhatWasBurnedAtAnyScale) {
    // 0, 1, 0x5A5A and 0xFFFF cover both extremes and alternating bits.
    for (std::uint16_t counter : {0, 1, 0x5A5A, 0xFFFF}) {
        std::vector<std::uint8_t> luma(320 * 240, 128);
        BurnFrameCounter(luma.data(), 320, 320, 240, counter);
        // Nearest-neighbour down to 176 x 144, grey to RGB.
        std::vector<std::uint8_t> rgb(176 * 144 * 3);
        for (int y = 0; y < 144; ++y)
            for (int x = 0; x < 176; ++x)
                for (int c = 0; c < 3; ++c) rgb[(y * 176 + x) * 3 + c] = luma[(y * 240 / 144) * 320 + x * 320 / 176];
        EXPECT_EQ(ReadFrameCounter(rgb.data(), 176, 144), counter);
    }
    const std::vector<std::uint8_t> grey(176 * 144 * 3, 128);
    // Flat grey carries no strip, and a 4 × 4 picture is too small to hold one.
    EXPECT_FALSE(ReadFrameCounter(grey.data(), 176, 144));
    EXPECT_FALSE(ReadFrameCounter(grey.data(), 4, 4));
}

}  // namespace
}  // namespace zv::av::relay
