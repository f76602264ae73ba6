/*
 * Encodes and parses the engine's control datagrams and the RTCP feedback exchanged with the
 * relay, and sorts incoming datagrams by their first bytes. Control fields carry numbers least
 * significant byte first, while RTP and RTCP fields are big-endian as RTP requires, hence the two
 * readers. Classify checks control first, then RTCP, then the RTP payload type, so a control
 * datagram is never taken for media.
 */
#include "outside/avmodule/relay_protocol.h"

#include <algorithm>

#include "outside/avmodule/av_module.h"

namespace zv::av::relay {
namespace {

std::uint32_t ReadLe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint32_t ReadBe32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// A datagram whose second byte falls in 200..206 (SR through PSFB) is treated as RTCP by IsRtcp.
constexpr std::uint8_t kRtcpFirst = 200;  // SR
constexpr std::uint8_t kRtcpLast = 206;   // PSFB
constexpr std::uint8_t kRtcpRtpfb = 205;
constexpr std::uint8_t kRtcpPsfb = 206;
constexpr std::uint8_t kFmtPli = 1;
constexpr std::uint8_t kFmtNack = 1;

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Header, sender SSRC 0 and media SSRC of a feedback packet of `words` + 1 words.
std::vector<std::uint8_t> Feedback(std::uint8_t type, std::uint8_t fmt, std::uint8_t words, std::uint32_t mediaSsrc) {
    // The first byte holds version 2 (0x80) with the feedback format in its low five bits. The
    // length field is `words`, the packet's size in 32-bit words minus one. A NACK passes 3,
    // giving 16 bytes: header, sender SSRC, media SSRC and one FCI word. A PLI passes 2, giving 12
    // bytes.
    std::vector<std::uint8_t> out = {std::uint8_t(0x80 | fmt), type, 0, words};
    PutBe32(out, 0);
    PutBe32(out, mediaSsrc);
    return out;
}

}  // namespace

std::uint32_t StreamSsrc(std::uint32_t userId, int payload) {
    // The audio SSRC is the user id with its top bit flipped, so one user's streams differ: user 5
    // gives video SSRC 5 and audio SSRC 0x80000005.
    return payload == kPayloadAudio ? userId ^ kAudioSsrcFlip : userId;
}

std::uint32_t UserOfSsrc(std::uint32_t ssrc, int payload) {
    return StreamSsrc(ssrc, payload);  // the flip is its own inverse
}

std::vector<std::uint8_t> EncodeRequest(Request type, std::uint32_t userId, int payload) {
    // Builds the 11-byte request: magic, version, type, the user id least significant byte first,
    // and the payload cut to one byte.
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.push_back(kVersion);
    out.push_back(static_cast<std::uint8_t>(type));
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(userId >> shift));
    out.push_back(static_cast<std::uint8_t>(payload));
    return out;
}

bool IsControl(const std::uint8_t* data, std::size_t size) {
    return size >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), data);
}

bool IsRtcp(const std::uint8_t* data, std::size_t size) {
    // Needs at least 8 bytes, RTP version 2 in the top two bits, and a packet type in the RTCP
    // range.
    return size >= 8 && (data[0] >> 6) == 2 && data[1] >= kRtcpFirst && data[1] <= kRtcpLast;
}

// No length check here: callers pass packets of at least 12 bytes, which Classify ensures for
// Video and Audio.
std::uint32_t RtpSsrc(const std::uint8_t* rtp) { return ReadBe32(rtp + 8); }
std::uint16_t RtpSeq(const std::uint8_t* rtp) { return static_cast<std::uint16_t>(rtp[2] << 8 | rtp[3]); }

Datagram Classify(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kRtpHeader = 12;
    if (IsControl(data, size)) return Datagram::Control;
    if (IsRtcp(data, size)) return Datagram::Rtcp;
    if (size < kRtpHeader || (data[0] >> 6) != 2) return Datagram::Other;
    // The payload type is the low seven bits; the top bit is the RTP marker.
    switch (data[1] & 0x7F) {
    case kPayloadVideo: return Datagram::Video;
    case kPayloadAudio: return Datagram::Audio;
    default: return Datagram::Other;
    }
}

std::optional<Reply> ParseReply(const std::uint8_t* data, std::size_t size) {
    // The 12-byte header must carry magic, version and the reply bit; the type is whatever remains
    // once that bit is cleared.
    if (size < kReplySize || !IsControl(data, size) || data[4] != kVersion || !(data[5] & kReplyBit))
        return std::nullopt;
    Reply reply{static_cast<Request>(data[5] & ~kReplyBit)};
    reply.userId = ReadLe32(data + 6);
    reply.payload = data[10];
    // Status bytes above Malformed are rejected rather than cast to an undefined enum value.
    if (data[11] > static_cast<std::uint8_t>(Status::Malformed)) return std::nullopt;
    reply.status = static_cast<Status>(data[11]);
    if (reply.type == Request::Stats) {
        // A Stats reply must carry all kStatsCount counters after the 12-byte header, or it is
        // dropped whole.
        if (size < kReplySize + 4 * kStatsCount) return std::nullopt;
        for (std::size_t i = 0; i < kStatsCount; ++i) reply.counters[i] = ReadLe32(data + kReplySize + 4 * i);
    }
    return reply;
}

std::vector<std::uint8_t> EncodeNack(std::uint32_t mediaSsrc, std::uint16_t seq) {
    auto out = Feedback(kRtcpRtpfb, kFmtNack, 3, mediaSsrc);
    // Lost sequence number in the upper 16 bits; the bitmask below it is zero.
    PutBe32(out, std::uint32_t(seq) << 16);  // no further packets in the bitmask
    return out;
}

std::vector<std::uint8_t> EncodePictureLoss(std::uint32_t mediaSsrc) { return Feedback(kRtcpPsfb, kFmtPli, 2, mediaSsrc); }

std::vector<std::uint32_t> PictureLossRequests(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint32_t> ssrcs;
    std::size_t at = 0;
    while (at + 4 <= size && IsRtcp(data + at, size - at)) {
        // Each RTCP length field counts 32-bit words minus one. A receiver report with length 1 (8
        // bytes) followed by a PLI with length 2 (12 bytes) moves `at` from 0 to 8 to 20 and
        // collects one SSRC. A PLI needs 12 bytes to hold its media SSRC at offset 8.
        const std::size_t length = (std::size_t(data[at + 2]) << 8 | data[at + 3]) * 4 + 4;
        if (at + length > size) break;
        if (data[at + 1] == kRtcpPsfb && (data[at] & 0x1F) == kFmtPli && length >= 12)
            ssrcs.push_back(ReadBe32(data + at + 8));
        at += length;
    }
    return ssrcs;
}

}  // namespace zv::av::relay
