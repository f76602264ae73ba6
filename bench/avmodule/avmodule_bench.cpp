// Figures of the media path, each beside a reference measured in the same run:
//   - the reference relay's forwarding rate against a bare Python UDP loop;
//   - CPU of one sending plus one receiving engine at 176 x 144 (pictures and
//     sound) against the same encode, RTP and decode as two gst-launch-1.0
//     pipelines, with what the receiver got: pictures, delays, sound level;
//   - with the relay dropping packets: the pictures shown whole against those
//     sent, and the packets retransmission repaired; without retransmission
//     for comparison.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "outside/avmodule/av_module_mgr.h"
#include "outside/avmodule/relay_protocol.h"
#include "outside/avmodule/test_media.h"
#include "tests/support/engine_calls.h"
#include "tests/support/media_logs.h"
#include "tests/support/media_relay_process.h"

namespace {

using namespace zv::av;
using namespace zv::av::testing;

int UdpSocket() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    return fd;
}

std::uint16_t PortOf(int fd) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    return ntohs(a.sin_port);
}

void SendTo(int fd, std::uint16_t port, const std::vector<std::uint8_t>& data) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
}

// Windows of packets sent and waited for, for `seconds`: packets a second through `port`.
double ForwardRate(int sender, int receiver, std::uint16_t port, double seconds) {
    constexpr int kWindow = 32;
    std::vector<std::uint8_t> packet(200, 0);
    packet[0] = 0x80;
    packet[1] = kPayloadVideo;
    const std::uint32_t ssrc = htonl(relay::StreamSsrc(1, kPayloadVideo));
    std::memcpy(&packet[8], &ssrc, 4);
    long forwarded = 0;
    std::uint16_t seq = 0;
    const auto start = Clock::now();
    char buffer[2048];
    while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
        for (int i = 0; i < kWindow; ++i, ++seq) {
            packet[2] = std::uint8_t(seq >> 8);
            packet[3] = std::uint8_t(seq);
            SendTo(sender, port, packet);
        }
        pollfd p{receiver, POLLIN, 0};
        for (int got = 0; got < kWindow && ::poll(&p, 1, 50) > 0; ++got) {
            ::recv(receiver, buffer, sizeof buffer, 0);
            ++forwarded;
        }
    }
    return forwarded / std::chrono::duration<double>(Clock::now() - start).count();
}

void RelayRate() {
    zv::testing::MediaRelayProcess relay;
    const int sender = UdpSocket(), receiver = UdpSocket();
    SendTo(sender, relay.port(), relay::EncodeRequest(relay::Request::RegisterSender, 1, kPayloadVideo));
    SendTo(receiver, relay.port(), relay::EncodeRequest(relay::Request::Subscribe, 1, kPayloadVideo));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    char buffer[64];
    while (::recv(receiver, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {}
    const double relayed = ForwardRate(sender, receiver, relay.port(), 3.0);

    // The reference: a bare Python loop handing every datagram on to the receiver.
    const int loopSocket = UdpSocket();
    const std::uint16_t loopPort = PortOf(loopSocket);
    ::close(loopSocket);
    const std::string script = "import socket\ns=socket.socket(socket.AF_INET,socket.SOCK_DGRAM)\n"
                               "s.bind(('127.0.0.1'," + std::to_string(loopPort) + "))\nto=('127.0.0.1'," +
                               std::to_string(PortOf(receiver)) + ")\nwhile True:\n d=s.recv(4096)\n s.sendto(d,to)\n";
    const pid_t loop = fork();
    if (loop == 0) {
        execlp("python3", "python3", "-c", script.c_str(), nullptr);
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double bare = ForwardRate(sender, receiver, loopPort, 3.0);
    kill(loop, SIGTERM);
    waitpid(loop, nullptr, 0);
    std::printf("relay forwarding: %.0f packets/s; bare Python UDP loop: %.0f packets/s; ratio %.2f\n", relayed,
                bare, relayed / bare);
}

double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

double OwnCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

pid_t Launch(const std::string& pipeline) {
    const pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec gst-launch-1.0 -q " + pipeline + " >/dev/null 2>&1").c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

// The reference does the engine's work with the room's sender values: the
// test camera's moving pattern with a changing text, VP8 in one thread at
// 176 x 144, Opus with in-band correction planned for 5 % loss.
// Both run at once over the same seconds, so the machine's other load weighs
// on both alike.
void EngineCpu(double seconds) {
    // The reference: the same media as two bare pipelines talking straight to each other.
    const int videoProbe = UdpSocket(), audioProbe = UdpSocket();
    const std::string video = std::to_string(PortOf(videoProbe)), audio = std::to_string(PortOf(audioProbe));
    ::close(videoProbe);
    ::close(audioProbe);
    const pid_t receiver = Launch(
        "udpsrc port=" + video + " caps=\"application/x-rtp,media=video,clock-rate=90000,encoding-name=VP8,payload=99\" ! "
        "rtpjitterbuffer latency=200 ! rtpvp8depay ! vp8dec ! videoconvert ! video/x-raw,format=RGB ! fakesink "
        "udpsrc port=" + audio + " caps=\"application/x-rtp,media=audio,clock-rate=48000,encoding-name=OPUS,payload=97\" ! "
        "rtpjitterbuffer latency=200 ! rtpopusdepay ! opusdec ! audioconvert ! audioresample ! "
        "audio/x-raw,format=S16LE,channels=1,rate=32000 ! fakesink sync=true");
    const pid_t sender = Launch(
        "videotestsrc is-live=true pattern=ball horizontal-speed=3 ! video/x-raw,format=I420,width=320,height=240 ! "
        "timeoverlay valignment=bottom halignment=right 'font-desc=\"Sans Bold 16\"' shaded-background=true ! "
        "videoconvert ! videoscale ! videorate ! "
        "video/x-raw,format=I420,width=176,height=144,framerate=13/1 ! vp8enc deadline=1 cpu-used=8 end-usage=cbr "
        "lag-in-frames=0 target-bitrate=96000 error-resilient=default threads=1 ! rtpvp8pay pt=99 mtu=1000 ! "
        "udpsink host=127.0.0.1 port=" + video + " "
        "audiotestsrc is-live=true wave=sine freq=440 ! audioconvert ! audioresample ! "
        "audio/x-raw,rate=48000,channels=1 ! opusenc bitrate=24000 audio-type=voice complexity=7 inband-fec=true "
        "packet-loss-percentage=5 frame-size=20 ! rtpopuspay pt=97 mtu=1000 ! udpsink host=127.0.0.1 port=" + audio);

    PictureLog pictures;
    SoundLog sound;
    zv::testing::MediaRelayProcess relay;
    auto holder = StartEngine(relay.port(), 1);
    auto viewer = StartEngine(relay.port(), 2);
    Publish(*holder, 1, kTestCameraNames[0], 176, 144);
    Watch(*viewer, 1, pictures, sound);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double ownBefore = OwnCpuSeconds();
    const double senderBefore = CpuSeconds(sender), receiverBefore = CpuSeconds(receiver);
    sound.Mark();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double engines = (OwnCpuSeconds() - ownBefore) / seconds;
    const double bareSender = (CpuSeconds(sender) - senderBefore) / seconds;
    const double bareReceiver = (CpuSeconds(receiver) - receiverBefore) / seconds;
    const double bare = bareSender + bareReceiver;
    for (pid_t pid : {sender, receiver}) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    std::printf("CPU, one sender + one receiver at 176x144 with sound: engines %.3f s/s; gst-launch pair %.3f s/s "
                "(sender %.3f, receiver %.3f); ratio %.2f\n",
                engines, bare, bareSender, bareReceiver, engines / bare);
    std::printf("engines in %.0f s: %ld pictures sent, %d decoded (%zu with a readable counter); sound heard at "
                "peak %d (%.1f dBFS, the tone is sent at -8.0), %ld bytes\n",
                seconds + 1, holder->picturesSent(), pictures.pictures(), pictures.counters().size(), sound.Peak(),
                20 * std::log10(std::max(1, sound.Peak()) / 32768.0), sound.Bytes());
    const auto delays = CaptureToDisplayMs(pictures);
    if (!delays.empty())
        std::printf("capture to display over loopback and the relay: median %.0f ms, 99th percentile %.0f ms "
                    "(%zu pictures)\n",
                    delays[delays.size() / 2], delays[delays.size() * 99 / 100], delays.size());
}

// The holder sends for `seconds` through a relay that drops `drop` of every
// packet (retransmissions included), then stops; every picture the viewer
// shows was decoded from all of its packets (the depayloader drops
// incomplete ones and waits for a key frame).
void PicturesThroughLoss(double drop, double seconds, bool arq) {
    PictureLog pictures;
    SoundLog sound;
    zv::testing::MediaRelayProcess relay("0", drop);
    auto holder = StartEngine(relay.port(), 1);
    auto viewer = StartEngine(relay.port(), 2);
    Watch(*viewer, 1, pictures, sound, arq);
    Publish(*holder, 1);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    holder->StopVideoCap();  // every picture that left the encoder has reached the relay
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto counters = pictures.counters();
    const std::set<std::uint16_t> readable(counters.begin(), counters.end());
    const int shown = pictures.pictures();
    const long sent = holder->picturesSent();
    const auto video = viewer->ReceiverStats(1, kPayloadVideo).value_or(JitterStats{});
    viewer->RequestRelayStats();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto relayed = viewer->relayStats().value_or(std::array<std::uint32_t, relay::kStatsCount>{});
    auto counter = [&](relay::Counter c) { return relayed[std::size_t(c)]; };
    std::printf("relay dropping %.0f %%, %.0f s, retransmission %s: %d of %ld pictures shown whole (%.2f %%; %zu distinct counters "
                "read); video packets: %llu received, %llu repaired by retransmission, %llu lost for good; relay: %u "
                "dropped, %u nacked, %u resent, %u not in its cache, %u key frame requests passed\n",
                drop * 100, seconds, arq ? "on" : "off", shown, sent, 100.0 * shown / double(std::max(1L, sent)), readable.size(),
                (unsigned long long)video.pushed, (unsigned long long)video.repaired, (unsigned long long)video.lost,
                counter(relay::Counter::Dropped), counter(relay::Counter::Nacked), counter(relay::Counter::Resent),
                counter(relay::Counter::Missed), counter(relay::Counter::Plis));
}

}  // namespace

// avmodule_bench [seconds of the loss run, default 30] [share of packets dropped, default 0.05]
int main(int argc, char** argv) {
    setenv("ZV_TEST_MEDIA", "1", 1);
    setenv("ZV_SOURCE_DIR", ZV_SOURCE_ROOT, 0);
    const double lossSeconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    const double drop = argc > 2 ? std::atof(argv[2]) : 0.05;
    RelayRate();
    EngineCpu(10.0);
    PicturesThroughLoss(drop, lossSeconds, true);
    PicturesThroughLoss(drop, std::min(lossSeconds, 10.0), false);
}
