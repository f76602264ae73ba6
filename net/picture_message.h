#pragma once
// The picture server's own framing: every message is a u16 total length (the
// length field included), a u8 type and little-endian fields. Client and
// server number their types separately.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace zv {

constexpr std::size_t kPicMaxMessage = 4096;  // the receive buffer
constexpr std::size_t kPicChunkHeader = 9;
constexpr std::size_t kPicChunkData = kPicMaxMessage - kPicChunkHeader;  // 4087

using PicDigest = std::array<std::uint8_t, 16>;

struct PicInfoReply {
    std::uint32_t userId;
    PicDigest digest;  // all zero: the user has no picture
};
struct PicImageHeader {
    std::uint8_t imageKind;
    std::uint32_t userId;
    std::uint32_t size;
};
struct PicUploadAnswer {
    std::uint8_t result;  // 0 accepted
};
struct PicImageChunk {
    std::uint32_t userId;
    std::uint8_t imageKind;
    std::uint8_t last;
    std::span<const std::uint8_t> data;
};
using PicServerMessage = std::variant<std::monostate, PicInfoReply, PicImageHeader, PicUploadAnswer, PicImageChunk>;

// One whole server message; its length field bounds what is read. A message
// shorter than its type's fields, or of an unknown type, decodes to monostate.
PicServerMessage DecodePicMessage(std::span<const std::uint8_t> message);

std::string BuildPicKeepAlive();
std::string BuildPicInfoRequest(std::uint32_t userId, std::uint8_t imageKind);
std::string BuildPicImageRequest(std::uint32_t userId, std::uint8_t imageKind);
std::string BuildPicUploadStart(std::uint32_t userId, std::uint32_t fileSize);
// `data` at most kPicChunkData bytes.
std::string BuildPicUploadChunk(std::uint32_t userId, bool last, std::span<const std::uint8_t> data);

}  // namespace zv
