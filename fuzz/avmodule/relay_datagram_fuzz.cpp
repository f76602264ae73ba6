// Datagrams from the media relay as the engine sorts and reads them: control
// replies, RTCP key frame requests, RTP headers.
#include <cstddef>
#include <cstdint>

#include "outside/avmodule/relay_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zv::av::relay;
    switch (Classify(data, size)) {
    case Datagram::Control:
        ParseReply(data, size);
        break;
    case Datagram::Rtcp:
        PictureLossRequests(data, size);
        break;
    case Datagram::Video:
    case Datagram::Audio:
        RtpSsrc(data);
        RtpSeq(data);
        break;
    case Datagram::Other:
        break;
    }
    return 0;
}
