// The ICMP probe and the latency monitor's decisions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

#include "net/latency_monitor.h"
#include "net/latency_probe.h"

namespace zv {
namespace {

// Counts this process's open descriptors by listing /proc/self/fd, so a test can compare the count
// before and after a probe and catch a socket left open. The iterator's own descriptor is counted
// in every call alike, so the comparison still holds.
std::size_t OpenFdCount() {
    std::size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

TEST(InternetChecksum, FollowsRfc1071) {
    // The RFC's example words 0001 f203 f4f5 f6f7 sum to ddf2; the checksum is its complement.
    const std::uint8_t words[] = {0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7};
    const std::uint16_t sum = InternetChecksum(words, sizeof words);
    // The complement of ddf2 is 220d, and the result is read byte by byte in memory order, so the
    // test expects 22 then 0D: the order the bytes take in a packet, on any host.
    const std::uint8_t* b = reinterpret_cast<const std::uint8_t*>(&sum);
    EXPECT_EQ(b[0], 0x22);
    EXPECT_EQ(b[1], 0x0D);
    // An odd byte counts as the high half of a word padded with zero.
    const std::uint8_t odd[] = {0x00, 0x01, 0xF2};
    const std::uint8_t padded[] = {0x00, 0x01, 0xF2, 0x00};
    // In memory the padded word is F2 00, so a lone last byte is summed as the first byte of a
    // word.
    EXPECT_EQ(InternetChecksum(odd, 3), InternetChecksum(padded, 4));
}

TEST(EchoRequest, HasTheFixedLayoutAndAValidChecksum) {
    std::uint8_t r[kEchoRequestSize];
    // Identifier 0x1234, sequence 0x5678 and tick 0xA1B2C3D4 all differ, so each field's position
    // and byte order can be seen separately.
    BuildEchoRequest(r, 0x1234, 0x5678, 0xA1B2C3D4);
    // Type 8, code 0 is the ICMP echo request.
    EXPECT_EQ(r[0], 8);
    EXPECT_EQ(r[1], 0);
    // Identifier and sequence are read low byte first, so the builder must store them that way at
    // bytes 4–5 and 6–7; the checksum at 2–3 is checked below by summing the whole packet.
    EXPECT_EQ(r[4] | r[5] << 8, 0x1234);
    EXPECT_EQ(r[6] | r[7] << 8, 0x5678);
    EXPECT_EQ(r[8], 0);
    // After a zero byte at 8, the tick fills bytes 9 to 12, also low byte first.
    const std::uint8_t tick[] = {0xD4, 0xC3, 0xB2, 0xA1};
    EXPECT_EQ(0, std::memcmp(r + 9, tick, 4));
    // The payload is 32 bytes counting up from 0x20, in bytes 13 to 44.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(r[13 + i], 0x20 + i);
    // A packet carrying its own checksum sums to zero.
    EXPECT_EQ(InternetChecksum(r, sizeof r), 0);
}

TEST(LatencyProbe, NamesAndMissingHostsGiveZero) {
    // A host name, an empty string and a null pointer each give 0, the same value as a failed
    // probe.
    EXPECT_EQ(LatencyProbe("localhost"), 0u);
    EXPECT_EQ(LatencyProbe(""), 0u);
    EXPECT_EQ(LatencyProbe(nullptr), 0u);
}

TEST(LatencyProbe, LoopbackAnswersQuicklyAsRoot) {
    // Raw ICMP sockets need root, so the test is skipped for other users.
    if (geteuid() != 0) GTEST_SKIP() << "raw sockets need root";
    const std::size_t fds = OpenFdCount();
    const auto start = std::chrono::steady_clock::now();
    const unsigned ms = LatencyProbe("127.0.0.1");
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(ms, 50u);
    // The 500 ms bound tells a real reply apart from the probe giving up at the end of its wait.
    EXPECT_LT(took, std::chrono::milliseconds(500)) << "the reply was seen, not the time-out";
    // An unchanged descriptor count shows the probe closed its socket.
    EXPECT_EQ(OpenFdCount(), fds);
}

TEST(LatencyProbe, SilentHostGivesZeroWithinTheWaitAndLeavesNoSocket) {
    const std::size_t fds = OpenFdCount();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LatencyProbe("198.51.100.1"), 0u);  // documentation range: nobody answers
    // The probe must give up within 1.5 s when no reply comes, and must leave no descriptor
    // behind.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_EQ(OpenFdCount(), fds);
}

TEST(LatencyMonitor, ImageStateFollowsTheThresholds) {
    // Each pair is a latency at a threshold edge and its expected state: 0–60 give 16, 61–100 give
    // 8, 101–199 give 4, 200 and above give 2. A failed probe (0) reads the same as a fast one.
    const std::map<unsigned, int> cases = {{0, 16},  {60, 16}, {61, 8},   {100, 8},
                                           {101, 4}, {199, 4}, {200, 2}, {5000, 2}};
    for (auto [ms, state] : cases) EXPECT_EQ(LatencyImageState(ms), state) << ms;
}

// Runs the round logic against a fake probe and a table where only entries 0 and 2 have a host,
// both on port 8000, so any probe of an empty entry would show up in `probes`.
class MonitorRounds : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(table[0].host, "10.0.0.1");
        std::strcpy(table[2].host, "10.0.0.3");
        table[0].port = table[2].port = 8000;
    }
    // Sets what the fake probe answers, then runs one round with `index` as the current server's
    // entry.
    LatencyMonitorLogic::Reading Round(unsigned latency, int index = 0) {
        current = latency;
        return logic.Round(table, index, probe);
    }

    ServerTable table{};
    LatencyMonitorLogic logic;
    // The latency the fake probe reports for every host except the delayed case below.
    unsigned current = 0;
    // Probe count per host, used to check which entries each round measured.
    std::map<std::string, int> probes;
    LatencyMonitorLogic::Probe probe = [this](const char* host) {
        ++probes[host];
        return std::string(host) == "10.0.0.3" && probes[host] > 0 && probes["10.0.0.1"] > 3 ? 42u : current;
    };
};

TEST_F(MonitorRounds, ThirdSlowRoundMeasuresEveryNonEmptyEntry) {
    // 250 ms is slow: the count goes to 1 and the state is bad.
    EXPECT_EQ(Round(250).imageState, kLatencyBad);
    // The second slow round brings the count to 2, still probing only the current server.
    Round(300);
    EXPECT_EQ(probes.size(), 1u) << "two slow rounds probe only the current server";
    const auto r = Round(400);
    EXPECT_EQ(r.latency, 400u);
    EXPECT_EQ(probes["10.0.0.1"], 4);
    EXPECT_EQ(probes["10.0.0.3"], 1);
    EXPECT_EQ(probes.count(""), 0u) << "empty entries are not probed";
    // Each swept entry stores its measured latency in the table.
    EXPECT_EQ(table[0].latency, 400);
    EXPECT_EQ(table[2].latency, 42);
    // The count stays up, so the next slow round measures again.
    Round(400);
    EXPECT_EQ(probes["10.0.0.3"], 2);
}

TEST_F(MonitorRounds, FastRoundsTakeTheCountDown) {
    Round(201);
    Round(201);
    EXPECT_EQ(logic.slowCount(), 2);
    // From 2, one fast round brings the count to 0, two less.
    Round(200);  // 200 is not slow
    EXPECT_EQ(logic.slowCount(), 0);
    // At 0 a fast round leaves the count at 0.
    Round(10);
    EXPECT_EQ(logic.slowCount(), 0);
    // 300 raises the count to 1; the fast round after it gives 1 − 2 = −1.
    Round(300);
    Round(20);
    EXPECT_EQ(logic.slowCount(), -1) << "one fast round subtracts twice from a positive count";
    // From −1 a fast round gives 0.
    Round(20);
    EXPECT_EQ(logic.slowCount(), 0);
}

TEST_F(MonitorRounds, NoCurrentServerReadsAsAFailedProbe) {
    // Index −1 means no current server: nothing is probed, the latency is 0 and the state is the
    // good one.
    const auto r = Round(500, -1);
    EXPECT_EQ(r.latency, 0u);
    EXPECT_EQ(r.imageState, kLatencyGood);
    EXPECT_TRUE(probes.empty());
    // An entry index of 4 also yields latency 0.
    EXPECT_EQ(Round(500, 4).latency, 0u);
}

}  // namespace
}  // namespace zv
