#pragma once
// The control datagrams between the engine and its media relay, and the few
// RTP/RTCP facts both sides share. The relay's side (devserver/media_relay.py)
// carries the same constants; devserver/README.md documents the exchange.
//
// Every datagram of the engine goes to the relay's one port from the engine's
// one socket: RTP and RTCP (first byte 0x80..0xBF) and control datagrams
// (first bytes "ZVMR", which no RTP or RTCP packet can start with).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zv::av::relay {

constexpr std::array<std::uint8_t, 4> kMagic = {'Z', 'V', 'M', 'R'};
constexpr std::uint8_t kVersion = 1;

// Requests: magic, version, type, u32 user id (LE), u8 payload: 11 bytes.
enum class Request : std::uint8_t {
    RegisterSender = 1,     // RTP of (user, payload) comes from this address
    UnregisterSender = 2,
    Subscribe = 3,          // forward (user, payload) to this address
    Unsubscribe = 4,
    KeepAlive = 5,          // refreshes every entry of this address
    SetDropPermille = 0x10, // tests only: `user` carries the share (0..1000) of packets dropped
    Stats = 0x11,           // tests only: asks for the relay's counters
};
constexpr std::size_t kRequestSize = 11;

// Replies: magic, version, type | 0x80, u32 user id, u8 payload, u8 status: 12 bytes;
// the reply to Stats carries kStatsCount u32 counters behind that.
constexpr std::uint8_t kReplyBit = 0x80;
constexpr std::size_t kReplySize = 12;
enum class Status : std::uint8_t {
    Ok = 0,
    Refused = 1,  // the user's stream is held by another live address
    Malformed = 2,
};

// Counters of a Stats reply, in order.
enum class Counter : std::size_t { Forwarded, Dropped, Nacked, Resent, Missed, Plis, Count };
constexpr std::size_t kStatsCount = static_cast<std::size_t>(Counter::Count);

// The relay forgets an address's entries after this long without a request;
// the engine refreshes them well within it.
constexpr int kExpirySeconds = 5;
constexpr int kRefreshMs = 1000;

// A stream's RTP SSRC is derived from its user id, so a receiver knows whose
// packets arrive and a NACK names exactly one stream.
constexpr std::uint32_t kAudioSsrcFlip = 0x80000000u;
std::uint32_t StreamSsrc(std::uint32_t userId, int payload);
std::uint32_t UserOfSsrc(std::uint32_t ssrc, int payload);

std::vector<std::uint8_t> EncodeRequest(Request type, std::uint32_t userId, int payload);

struct Reply {
    Request type;
    std::uint32_t userId = 0;
    int payload = 0;
    Status status = Status::Ok;
    std::array<std::uint32_t, kStatsCount> counters{};  // Stats replies only
};
// nullopt for anything that is not a well-formed reply of this version.
std::optional<Reply> ParseReply(const std::uint8_t* data, std::size_t size);

bool IsControl(const std::uint8_t* data, std::size_t size);
bool IsRtcp(const std::uint8_t* data, std::size_t size);

// The SSRC and sequence number of an RTP packet (at least 12 bytes).
std::uint32_t RtpSsrc(const std::uint8_t* rtp);
std::uint16_t RtpSeq(const std::uint8_t* rtp);

// What a datagram from the relay is; Other for anything to be dropped.
enum class Datagram { Control, Rtcp, Video, Audio, Other };
Datagram Classify(const std::uint8_t* data, std::size_t size);

// Feedback the engine sends the relay at once, each alone in its datagram
// (reduced-size RTCP, sender SSRC 0): a Generic NACK for one lost packet and
// a Picture Loss Indication asking for a key frame.
std::vector<std::uint8_t> EncodeNack(std::uint32_t mediaSsrc, std::uint16_t seq);
std::vector<std::uint8_t> EncodePictureLoss(std::uint32_t mediaSsrc);

// Media SSRCs asked for a key frame (RTCP PSFB PLI) in a compound RTCP packet;
// walks the packets' length fields and stops at the first that overruns.
std::vector<std::uint32_t> PictureLossRequests(const std::uint8_t* data, std::size_t size);

}  // namespace zv::av::relay
