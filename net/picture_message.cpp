/*
 * Encodes the client's picture-server requests and decodes the server's replies in the header's
 * framing. Each builder passes Message a lambda that appends little-endian fields after a
 * placeholder length and the type byte. Message then writes the real total length into the first
 * two bytes. DecodePicMessage trims the input to its length field, switches on the type byte and
 * reads fixed offsets with U32, returning monostate for a short or unknown message.
 */
#include "net/picture_message.h"

#include <algorithm>

namespace zv {
namespace {

// Little-endian read of the four bytes starting at `at`; every caller checks first that the span
// reaches at + 4.
std::uint32_t U32(std::span<const std::uint8_t> m, std::size_t at) {
    return std::uint32_t(m[at]) | std::uint32_t(m[at + 1]) << 8 | std::uint32_t(m[at + 2]) << 16 |
           std::uint32_t(m[at + 3]) << 24;
}

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// A message of `type` whose body is filled by `body`; the length is set last.
template <typename Fn>
std::string Message(std::uint8_t type, Fn&& body) {
    // Two zero bytes reserve the length field, so the body appends after the type byte.
    std::string out(2, '\0');
    out += char(type);
    body(out);
    // The length counts itself and the type byte: a keep-alive comes out as the three bytes 03 00
    // 00.
    out[0] = char(out.size() & 0xFF);
    out[1] = char(out.size() >> 8);
    return out;
}

}  // namespace

PicServerMessage DecodePicMessage(std::span<const std::uint8_t> message) {
    if (message.size() < 3) return {};
    // A length field larger than the span is cut to the span, and a smaller one hides trailing
    // bytes: a 10-byte span whose field says 6 decodes only 6 bytes.
    const std::size_t length = std::min<std::size_t>(message[0] | message[1] << 8, message.size());
    const auto m = message.first(length);
    // A length field below 3 leaves no type byte to switch on.
    if (m.size() < 3) return {};
    switch (m[2]) {
        case 1: {
            // Info reply: the u32 user id at offset 3, then 16 digest bytes at 8..23; byte 7 is
            // not read.
            if (m.size() < 24) return {};
            PicInfoReply reply{U32(m, 3), {}};
            std::copy_n(m.begin() + 8, 16, reply.digest.begin());
            return reply;
        }
        case 2:
            if (m.size() < 12) return {};
            // Image header: the kind at offset 3, the user id at 4 and the size at 8, so 12 bytes
            // are needed.
            return PicImageHeader{m[3], U32(m, 4), U32(m, 8)};
        case 3:
            if (m.size() < 4) return {};
            return PicUploadAnswer{m[3]};
        case 4:
            if (m.size() < kPicChunkHeader) return {};
            // The chunk's data is a view into `message`, so it is valid only while the caller's
            // buffer is.
            return PicImageChunk{U32(m, 3), m[7], m[8], m.subspan(kPicChunkHeader)};
        default: return {};
    }
}

std::string BuildPicKeepAlive() {
    return Message(0, [](std::string&) {});
}

std::string BuildPicInfoRequest(std::uint32_t userId, std::uint8_t imageKind) {
    return Message(1, [&](std::string& out) {
        Put32(out, userId);
        out += char(imageKind);
    });
}

std::string BuildPicImageRequest(std::uint32_t userId, std::uint8_t imageKind) {
    return Message(2, [&](std::string& out) {
        out += char(imageKind);  // the kind comes before the id here
        Put32(out, userId);
    });
}

std::string BuildPicUploadStart(std::uint32_t userId, std::uint32_t fileSize) {
    return Message(3, [&](std::string& out) {
        Put32(out, userId);
        Put32(out, fileSize);
    });
}

std::string BuildPicUploadChunk(std::uint32_t userId, bool last, std::span<const std::uint8_t> data) {
    return Message(4, [&](std::string& out) {
        Put32(out, userId);
        out += '\0';
        out += char(last ? 1 : 0);
        // Data past kPicChunkData is cut off, so a chunk message is at most 9 + 4087 =
        // kPicMaxMessage bytes.
        out.append(reinterpret_cast<const char*>(data.data()), std::min(data.size(), kPicChunkData));
    });
}

}  // namespace zv
