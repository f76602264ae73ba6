#pragma once
// The receiving half of a running RTP session: datagrams from the relay are
// sorted (control replies to the transport, key frame requests to the
// senders, RTP by payload into one rtpbin session per medium), and each
// sender's stream gets its own decoding branch whose output goes to the
// stream table. rtpbin's RTCP (receiver reports, NACKs, key frame requests)
// goes back out through the transport.
#include <gst/gst.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "outside/avmodule/gst_support.h"
#include "outside/avmodule/retransmission_log.h"

namespace zv::av {

class CMediaTransport;
class CStreamTable;

// What a stream's jitter buffer counted.
struct JitterStats {
    std::uint64_t pushed = 0;
    std::uint64_t lost = 0;
    std::uint64_t late = 0;
    std::uint64_t duplicates = 0;
    std::uint64_t retransmissionRequests = 0;
    std::uint64_t repaired = 0;  // retransmitted packets that arrived in time

    JitterStats& operator+=(const JitterStats& o) {
        pushed += o.pushed, lost += o.lost, late += o.late, duplicates += o.duplicates;
        retransmissionRequests += o.retransmissionRequests, repaired += o.repaired;
        return *this;
    }
    JitterStats& operator-=(const JitterStats& o) {
        pushed -= o.pushed, lost -= o.lost, late -= o.late, duplicates -= o.duplicates;
        retransmissionRequests -= o.retransmissionRequests, repaired -= o.repaired;
        return *this;
    }
};

class CRtpReceiver {
public:
    using KeyFrameRequest = std::function<void(std::uint32_t ssrc)>;
    CRtpReceiver(CMediaTransport& transport, CStreamTable& streams, KeyFrameRequest onKeyFrameRequest);
    ~CRtpReceiver();
    CRtpReceiver(const CRtpReceiver&) = delete;
    CRtpReceiver& operator=(const CRtpReceiver&) = delete;

    bool Start();
    // Re-reads a stream's settings (retransmission, buffer) into its jitter buffer.
    void ApplySettings(std::uint32_t userId, int payload);
    // Re-reads every user's silenced state into the audio branches.
    void ApplyMutes();
    std::optional<JitterStats> Stats(std::uint32_t userId, int payload) const;

private:
    using Key = std::pair<std::uint32_t, int>;  // user id, payload
    struct Branch {
        GstElement* bin = nullptr;  // owned by the pipeline
        GstElement* gain = nullptr; // audio only
    };

    // The stream a jitter buffer's feedback is about.
    struct Feedback {
        CRtpReceiver* self;
        std::uint32_t ssrc;
    };

    static GstPadProbeReturn SortDatagram(GstPad* pad, GstPadProbeInfo* info, gpointer self);
    static GstPadProbeReturn SendFeedback(GstPad* pad, GstPadProbeInfo* info, gpointer feedback);
    static GstCaps* PayloadCaps(guint pt);
    static void OnDemuxPad(GstElement* demux, GstPad* pad, gpointer self);
    static void OnRtpbinPad(GstElement* rtpbin, GstPad* pad, gpointer self);
    static void OnJitterBuffer(GstElement* rtpbin, GstElement* jitterBuffer, guint session, guint ssrc,
                               gpointer self);
    void LinkStream(GstPad* pad, std::uint32_t userId, int payload);
    GstElement* MakeBranch(std::uint32_t userId, int payload);
    void Configure(GstElement* jitterBuffer, std::uint32_t userId, int payload);

    CMediaTransport& transport_;
    CStreamTable& streams_;
    KeyFrameRequest onKeyFrameRequest_;
    GstPtr<GstElement> pipeline_;
    GstPtr<GstElement> rtpbin_;
    std::atomic<int> errors_{0};
    CRetransmissionLog requested_;
    mutable std::mutex mutex_;
    std::map<Key, Branch> branches_;
    std::map<Key, GstPtr<GstElement>> jitterBuffers_;
};

}  // namespace zv::av
