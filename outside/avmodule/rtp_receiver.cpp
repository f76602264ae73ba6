/*
 * Receives all relay traffic through one GStreamer pipeline that reads the transport's socket. A
 * probe on the source sorts each datagram: control replies go to the transport, picture loss
 * requests go to the key-frame callback, RTP video and audio pass into rtpptdemux and rtpbin, and
 * the rest is dropped. rtpbin session 0 carries video and session 1 audio. For each new SSRC it
 * makes a jitter buffer, configured from the stream table, and a source pad, linked to a per-user
 * decoding branch that hands pictures or samples to the stream table. NACKs and key-frame requests
 * from the jitter buffers go straight to the relay, and NACKs are logged so repaired packets can
 * be flagged.
 */
#include "outside/avmodule/rtp_receiver.h"

#include <gst/net/gstnetaddressmeta.h>
#include <gst/rtp/gstrtpbuffer.h>
#include <gst/video/video.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "outside/avmodule/app_sinks.h"
#include "outside/avmodule/av_module.h"
#include "outside/avmodule/media_transport.h"
#include "outside/avmodule/relay_protocol.h"
#include "outside/avmodule/stream_table.h"

namespace zv::av {
namespace {

// The jitter buffer never holds more than this, whatever the room asks:
// a live conversation must not lag by a second. On a LAN it leaves time for
// several retransmission rounds.
constexpr int kLiveLatencyMs = 200;

// Session numbers for rtpbin pads: video uses 0, audio uses 1. PayloadOfSession treats any session
// other than 0 as audio.
int SessionOf(int payload) { return payload == kPayloadVideo ? 0 : 1; }
int PayloadOfSession(guint session) { return session == 0 ? kPayloadVideo : kPayloadAudio; }

std::string PadName(const char* prefix, int session) { return prefix + std::to_string(session); }

}  // namespace

CRtpReceiver::CRtpReceiver(CMediaTransport& transport, CStreamTable& streams, KeyFrameRequest onKeyFrameRequest)
    : transport_(transport), streams_(streams), onKeyFrameRequest_(std::move(onKeyFrameRequest)) {}

CRtpReceiver::~CRtpReceiver() {
    // Going to NULL stops the streaming threads, whose callbacks use this object, before its
    // members are destroyed.
    if (pipeline_) gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
}

bool CRtpReceiver::Start() {
    // close-socket=false leaves the transport's socket open when the pipeline stops. The two
    // appsinks take rtpbin's outgoing RTCP for sessions 0 and 1.
    pipeline_.reset(ParsePipeline(
        "udpsrc name=net close-socket=false ! application/x-rtp ! rtpptdemux name=demux "
        "rtpbin name=rtp rtp-profile=avpf do-lost=true "
        "appsink name=rtcp0 sync=false async=false appsink name=rtcp1 sync=false async=false"));
    if (!pipeline_) return false;
    DropBusMessages(pipeline_.get(), &errors_);
    GstPtr<GstElement> net = ChildByName(pipeline_.get(), "net");
    g_object_set(net.get(), "socket", transport_.socket(), nullptr);
    GstPtr<GstPad> netPad(gst_element_get_static_pad(net.get(), "src"));
    // The probe sees every datagram before the caps filter and demuxer, so nothing but RTP from
    // the relay reaches rtpbin.
    gst_pad_add_probe(netPad.get(), GST_PAD_PROBE_TYPE_BUFFER, SortDatagram, this, nullptr);

    GstPtr<GstElement> demux = ChildByName(pipeline_.get(), "demux");
    // Both signals map a payload type to caps. The unary + turns each capture-free lambda into a
    // plain function pointer for G_CALLBACK.
    g_signal_connect(demux.get(), "request-pt-map", G_CALLBACK(+[](GstElement*, guint pt, gpointer) {
                         return PayloadCaps(pt);
                     }),
                     nullptr);
    g_signal_connect(demux.get(), "pad-added", G_CALLBACK(OnDemuxPad), this);

    rtpbin_ = ChildByName(pipeline_.get(), "rtp");
    g_signal_connect(rtpbin_.get(), "request-pt-map",
                     G_CALLBACK(+[](GstElement*, guint, guint pt, gpointer) { return PayloadCaps(pt); }), nullptr);
    g_signal_connect(rtpbin_.get(), "pad-added", G_CALLBACK(OnRtpbinPad), this);
    g_signal_connect(rtpbin_.get(), "new-jitterbuffer", G_CALLBACK(OnJitterBuffer), this);
    for (int session = 0; session < 2; ++session) {
        // Requesting the RTP sink pad creates the session. The returned reference is dropped at
        // once, since the pad stays on rtpbin and OnDemuxPad finds it by name.
        gst_object_unref(gst_element_request_pad_simple(rtpbin_.get(), PadName("recv_rtp_sink_", session).c_str()));
        GstPtr<GstPad> rtcp(gst_element_request_pad_simple(rtpbin_.get(), PadName("send_rtcp_src_", session).c_str()));
        GstPtr<GstElement> sink = ChildByName(pipeline_.get(), PadName("rtcp", session).c_str());
        GstPtr<GstPad> sinkPad(gst_element_get_static_pad(sink.get(), "sink"));
        gst_pad_link(rtcp.get(), sinkPad.get());
        // rtpbin's own RTCP reports leave through the transport like any other datagram.
        OnBytes(pipeline_.get(), PadName("rtcp", session).c_str(), [this](const std::uint8_t* data, int size) {
            transport_.Send(data, static_cast<std::size_t>(size));
        });
    }
    // An asynchronous state change also counts as success; only an outright failure returns false.
    return gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
}

GstPadProbeReturn CRtpReceiver::SortDatagram(GstPad*, GstPadProbeInfo* info, gpointer data) {
    // Runs on udpsrc's streaming thread. Datagrams with no sender address, from anyone but the
    // relay, or that cannot be mapped are dropped. Control and RTCP are consumed here and only RTP
    // is passed on.
    auto* self = static_cast<CRtpReceiver*>(data);
    GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
    GstNetAddressMeta* from = gst_buffer_get_net_address_meta(buffer);
    GstMapInfo map;
    if (!from || !self->transport_.FromServer(from->addr) || !gst_buffer_map(buffer, &map, GST_MAP_READ))
        return GST_PAD_PROBE_DROP;
    GstPadProbeReturn verdict = GST_PAD_PROBE_DROP;
    bool repair = false;
    switch (relay::Classify(map.data, map.size)) {
    case relay::Datagram::Control:
        self->transport_.HandleReply(map.data, map.size);
        break;
    case relay::Datagram::Rtcp:
        for (std::uint32_t ssrc : relay::PictureLossRequests(map.data, map.size)) self->onKeyFrameRequest_(ssrc);
        break;
    case relay::Datagram::Video:
    case relay::Datagram::Audio:
        verdict = GST_PAD_PROBE_OK;
        // An arrival counts as a repair only if this engine NACKed that exact SSRC and sequence
        // number and is still waiting for it.
        repair = self->requested_.Answered(relay::RtpSsrc(map.data), relay::RtpSeq(map.data));
        break;
    case relay::Datagram::Other:
        break;
    }
    gst_buffer_unmap(buffer, &map);
    if (repair) {
        // Setting the flag needs a writable buffer. make_writable may return a copy, so the
        // probe's data is replaced with the returned buffer.
        buffer = gst_buffer_make_writable(buffer);
        GST_BUFFER_FLAG_SET(buffer, GST_RTP_BUFFER_FLAG_RETRANSMISSION);
        GST_PAD_PROBE_INFO_DATA(info) = buffer;
    }
    return verdict;
}

GstCaps* CRtpReceiver::PayloadCaps(guint pt) {
    // The video caps allow NACK and PLI feedback, the audio caps only NACK; any other type gets
    // nullptr and is not handled.
    if (pt == kPayloadVideo)
        return gst_caps_from_string("application/x-rtp,media=video,clock-rate=90000,encoding-name=VP8,payload=99,"
                                    "rtcp-fb-nack=(boolean)true,rtcp-fb-nack-pli=(boolean)true");
    if (pt == kPayloadAudio)
        return gst_caps_from_string(
            "application/x-rtp,media=audio,clock-rate=48000,encoding-name=OPUS,payload=97,rtcp-fb-nack=(boolean)true");
    return nullptr;
}

void CRtpReceiver::OnDemuxPad(GstElement*, GstPad* pad, gpointer data) {
    auto* self = static_cast<CRtpReceiver*>(data);
    unsigned pt = 0;
    gchar* name = gst_pad_get_name(pad);
    // The pad name src_<pt> gives the payload type. Only video and audio are linked, each to its
    // session's sink, and only while that sink is still unlinked.
    const bool known = std::sscanf(name, "src_%u", &pt) == 1 && (pt == kPayloadVideo || pt == kPayloadAudio);
    g_free(name);
    if (!known) return;
    GstPtr<GstPad> sink(
        gst_element_get_static_pad(self->rtpbin_.get(), PadName("recv_rtp_sink_", SessionOf(int(pt))).c_str()));
    if (sink && !gst_pad_is_linked(sink.get())) gst_pad_link(pad, sink.get());
}

void CRtpReceiver::OnRtpbinPad(GstElement*, GstPad* pad, gpointer data) {
    unsigned session = 0, ssrc = 0, pt = 0;
    gchar* name = gst_pad_get_name(pad);
    // rtpbin names its output pads recv_rtp_src_<session>_<ssrc>_<pt>; a pad whose type does not
    // match its session is ignored.
    const bool stream = std::sscanf(name, "recv_rtp_src_%u_%u_%u", &session, &ssrc, &pt) == 3;
    g_free(name);
    if (stream && int(pt) == PayloadOfSession(session))
        static_cast<CRtpReceiver*>(data)->LinkStream(pad, relay::UserOfSsrc(ssrc, int(pt)), int(pt));
}

void CRtpReceiver::LinkStream(GstPad* pad, std::uint32_t userId, int payload) {
    std::lock_guard lock(mutex_);
    // operator[] creates an empty entry the first time a (user, payload) pair is seen.
    Branch& branch = branches_[{userId, payload}];
    if (!branch.bin) {
        branch.bin = MakeBranch(userId, payload);
        // A failed build leaves the entry empty, so a later pad for the same stream tries again.
        if (!branch.bin) return;
        if (payload == kPayloadAudio) {
            GstPtr<GstElement> gain = ChildByName(branch.bin, "gain");
            // The raw pointer stays valid after the owning reference is dropped, because the bin
            // still holds the element.
            branch.gain = gain.get();
            // Set before the branch starts, so a silenced user's audio begins muted.
            g_object_set(branch.gain, "mute", streams_.Silenced(userId) ? TRUE : FALSE, nullptr);
        }
        gst_bin_add(GST_BIN(pipeline_.get()), branch.bin);
        // The branch joins an already playing pipeline, so its state must be raised to match.
        gst_element_sync_state_with_parent(branch.bin);
    }
    // A stream that timed out and came back reuses its branch.
    GstPtr<GstPad> sink(gst_element_get_static_pad(branch.bin, "sink"));
    if (!sink || gst_pad_is_linked(sink.get()) || gst_pad_link(pad, sink.get()) != GST_PAD_LINK_OK) return;
    // Pictures can only be shown from a key frame on: ask the sender for one
    // (rtpbin turns this into a PLI) rather than wait for the next.
    if (payload == kPayloadVideo)
        gst_pad_push_event(sink.get(), gst_video_event_new_upstream_force_key_unit(GST_CLOCK_TIME_NONE, TRUE, 0));
}

GstElement* CRtpReceiver::MakeBranch(std::uint32_t userId, int payload) {
    // With test media on, received sound plays into a fakesink instead of a sound device.
    const std::string playback = TestMediaEnabled() ? "fakesink sync=true async=false" : "autoaudiosink";
    // Video is decoded to RGB, and its appsink holds at most four pictures, dropping extras. Audio
    // is converted to mono 16-bit at the stream table's rate and passes the gain element. A tee
    // then splits it to the appsink and to playback.
    const std::string description =
        payload == kPayloadVideo
            ? "queue ! rtpvp8depay request-keyframe=true wait-for-keyframe=true ! vp8dec max-errors=-1 ! videoconvert ! "
              "video/x-raw,format=RGB ! appsink name=sink sync=false max-buffers=4 drop=true"
            : "queue ! rtpopusdepay ! opusdec plc=true max-errors=-1 ! audioconvert ! audioresample ! "
              "audio/x-raw,format=S16LE,channels=1,rate=" + std::to_string(streams_.AudioRate()) +
                  " ! volume name=gain ! tee name=split split. ! queue ! appsink name=sink sync=false "
                  "split. ! queue ! " + playback;
    GError* error = nullptr;
    // TRUE ghosts the unlinked pads, which gives the bin the "sink" pad that LinkStream links to.
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, &error);
    // Any parse error discards the bin, even a partly built one.
    if (error) {
        g_error_free(error);
        if (bin) gst_object_unref(bin);
        return nullptr;
    }
    if (payload == kPayloadVideo)
        OnPictures(bin, "sink", [this, userId](const std::uint8_t* pixels, int size, int width, int height) {
            streams_.DeliverVideo(userId, pixels, size, width, height);
        });
    else
        OnBytes(bin, "sink", [this, userId](const std::uint8_t* samples, int size) {
            streams_.DeliverAudio(userId, samples, size);
        });
    return bin;
}

void CRtpReceiver::OnJitterBuffer(GstElement*, GstElement* jitterBuffer, guint session, guint ssrc, gpointer data) {
    auto* self = static_cast<CRtpReceiver*>(data);
    // The session gives the payload, and the SSRC with that payload gives back the user id.
    const int payload = PayloadOfSession(session);
    const std::uint32_t userId = relay::UserOfSsrc(ssrc, payload);
    self->Configure(jitterBuffer, userId, payload);
    GstPtr<GstPad> sink(gst_element_get_static_pad(jitterBuffer, "sink"));
    // Each probe owns its Feedback record, which the destroy callback deletes when the probe is
    // removed.
    gst_pad_add_probe(sink.get(), GST_PAD_PROBE_TYPE_EVENT_UPSTREAM, SendFeedback, new Feedback{self, ssrc},
                      [](gpointer feedback) { delete static_cast<Feedback*>(feedback); });
    std::lock_guard lock(self->mutex_);
    // The extra reference lets ApplySettings and Stats reach the buffer later; a new jitter buffer
    // for the same stream replaces the old one.
    self->jitterBuffers_[{userId, payload}].reset(GST_ELEMENT(gst_object_ref(jitterBuffer)));
}

// rtpbin would put these requests into its RTCP, which may leave only once a
// report interval has passed and then finds the packet's time over; the
// relay answers at once, so they leave at once.
GstPadProbeReturn CRtpReceiver::SendFeedback(GstPad*, GstPadProbeInfo* info, gpointer data) {
    const auto* feedback = static_cast<const Feedback*>(data);
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    const GstStructure* s = gst_event_get_structure(event);
    guint seqnum = 0;
    std::vector<std::uint8_t> datagram;
    // A retransmission request becomes a one-packet NACK and is logged so its answer is
    // recognised. A force-key-unit event becomes a PLI, and any other event passes on. Handled
    // events are dropped so rtpbin does not also put them into its RTCP.
    if (s && gst_structure_has_name(s, "GstRTPRetransmissionRequest") && gst_structure_get_uint(s, "seqnum", &seqnum)) {
        datagram = relay::EncodeNack(feedback->ssrc, static_cast<std::uint16_t>(seqnum));
        feedback->self->requested_.Requested(feedback->ssrc, static_cast<std::uint16_t>(seqnum));
    } else if (gst_video_event_is_force_key_unit(event)) {
        datagram = relay::EncodePictureLoss(feedback->ssrc);
    } else {
        return GST_PAD_PROBE_OK;
    }
    feedback->self->transport_.Send(datagram.data(), datagram.size());
    return GST_PAD_PROBE_DROP;
}

void CRtpReceiver::Configure(GstElement* jitterBuffer, std::uint32_t userId, int payload) {
    const ReceiverSettings settings = streams_.Receiver(userId, payload);
    // Ask soon and again often: the relay answers from memory within a few
    // milliseconds, and only gaps that really exist are asked for.
    g_object_set(jitterBuffer, "latency", guint(std::clamp(settings.bufferMs, 20, kLiveLatencyMs)),
                 "do-retransmission", settings.arq ? TRUE : FALSE, "rtx-next-seqnum", FALSE, "rtx-delay", 10,
                 "rtx-min-retry-timeout", 20, nullptr);
}

void CRtpReceiver::ApplySettings(std::uint32_t userId, int payload) {
    std::lock_guard lock(mutex_);
    const auto found = jitterBuffers_.find({userId, payload});
    // Only streams that already have a jitter buffer are reconfigured; a later one reads the
    // settings when OnJitterBuffer configures it.
    if (found != jitterBuffers_.end()) Configure(found->second.get(), userId, payload);
}

void CRtpReceiver::ApplyMutes() {
    std::lock_guard lock(mutex_);
    for (const auto& [key, branch] : branches_)
        if (branch.gain) g_object_set(branch.gain, "mute", streams_.Silenced(key.first) ? TRUE : FALSE, nullptr);
}

std::optional<JitterStats> CRtpReceiver::Stats(std::uint32_t userId, int payload) const {
    std::lock_guard lock(mutex_);
    const auto found = jitterBuffers_.find({userId, payload});
    if (found == jitterBuffers_.end()) return std::nullopt;
    GstStructure* stats = nullptr;
    // The stats property yields a new structure, freed below. A field missing from it leaves that
    // member of `out` unchanged.
    g_object_get(found->second.get(), "stats", &stats, nullptr);
    if (!stats) return std::nullopt;
    JitterStats out;
    gst_structure_get_uint64(stats, "num-pushed", &out.pushed);
    gst_structure_get_uint64(stats, "num-lost", &out.lost);
    gst_structure_get_uint64(stats, "num-late", &out.late);
    gst_structure_get_uint64(stats, "num-duplicates", &out.duplicates);
    gst_structure_get_uint64(stats, "rtx-count", &out.retransmissionRequests);
    gst_structure_get_uint64(stats, "rtx-success-count", &out.repaired);
    gst_structure_free(stats);
    return out;
}

}  // namespace zv::av
