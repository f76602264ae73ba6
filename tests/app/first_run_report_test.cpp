// The first-run report: the request bytes on the wire, the check numbers, the
// marker written only after sending, and addresses that are never sent.
#include <poll.h>

#include <regex>
#include <thread>

#include "app/first_run_report.h"
#include "http_capture.h"
#include "platform/files.h"

namespace zv::testing {
namespace {

using namespace std::chrono_literals;

// The check numbers are d = a^c, e = c^b and n = a+b+c+d+e. With 5, 9, 12: d = 5^12 = 9, e = 12^9
// = 5, n = 40. With 1, 2, 3: d = 2, e = 1, n = 9. An empty identity leaves s empty.
TEST(FirstRunReport, AddressCarriesTheCheckNumbersAndBase64Identity) {
    const char mac[20] = "0A-1B-2C-3D-4E-5F";
    EXPECT_EQ(BuildReportAddress("http://h/install", 5, 9, 12, mac, "WD-1"),
              "http://h/install?a=5&b=9&c=12&d=9&e=5&n=40&m=MEEtMUItMkMtM0QtNEUtNUYAAAA=&s=V0QtMQ==");
    EXPECT_EQ(BuildReportAddress("u", 1, 2, 3, mac, "").substr(0, 26), "u?a=1&b=2&c=3&d=2&e=1&n=9&");
    EXPECT_TRUE(BuildReportAddress("u", 1, 2, 3, mac, "").ends_with("&s="));
}

// Headers carry no space after the colon, except Cookie, which appears only when a value is given.
TEST(FirstRunReport, RequestTextIsExact) {
    EXPECT_EQ(BuildHttpGetRequest("http://h:81/i?a=1", "h", std::nullopt),
              "GET http://h:81/i?a=1 HTTP/1.1\r\nHost:h\r\nAccept:*/*\r\nUser-Agent:InstallCount\r\n"
              "Connection:close\r\n\r\n");
    EXPECT_EQ(BuildHttpGetRequest("http://h/", "h", std::string("k=v")),
              "GET http://h/ HTTP/1.1\r\nHost:h\r\nAccept:*/*\r\nUser-Agent:InstallCount\r\nConnection:close\r\n"
              "Cookie: k=v\r\n\r\n");
}

struct ReportRun : ::testing::Test {
    TempDir dir;
    ReportSettings settings{"", dir.path(), {2000ms}};
};

TEST_F(ReportRun, SendsOnceAndWritesTheMarkerAfterwards) {
    HttpCapture server;
    settings.installUrl = server.Url("/install");
    EXPECT_EQ(ReadReportMarker(dir.path()), 0u);
    ASSERT_TRUE(RunFirstRunReport(settings));
    const std::string request = server.Request();

    std::smatch m;
    // The numbers are random, so the test pins the request's shape and checks only how the numbers
    // relate. m is 28 characters ending in one '=', the base64 length of 20 bytes.
    const std::regex shape(
        "GET (http://127\\.0\\.0\\.1:\\d+/install\\?a=(\\d+)&b=(\\d+)&c=(\\d+)&d=(\\d+)&e=(\\d+)&n=(\\d+)"
        "&m=([A-Za-z0-9+/]{27}=)&s=([A-Za-z0-9+/=]*)) HTTP/1\\.1\r\nHost:127\\.0\\.0\\.1\r\nAccept:\\*/\\*\r\n"
        "User-Agent:InstallCount\r\nConnection:close\r\n\r\n");
    ASSERT_TRUE(std::regex_match(request, m, shape)) << request;
    const auto v = [&](int i) { return std::stoul(m[i].str()); };
    const auto a = v(2), b = v(3), c = v(4), d = v(5), e = v(6), n = v(7);
    EXPECT_LT(std::max({a, b, c}), kReportRandomBound);
    // For example, a = 5 and c = 12 must give d = 9.
    EXPECT_EQ(d, a ^ c);
    EXPECT_EQ(e, c ^ b);
    EXPECT_EQ(n, a + b + c + d + e);

    const std::uint32_t marker = ReadReportMarker(dir.path());
    EXPECT_NE(marker, 0u);
    // The marker is stored as exactly four bytes in data/local.dat under the settings folder.
    EXPECT_EQ(ReadWholeFile(dir.path() / "data" / "local.dat")->size(), 4u);
    // A second start sends nothing.
    EXPECT_FALSE(RunFirstRunReport(settings));
    EXPECT_EQ(ReadReportMarker(dir.path()), marker);
}

TEST_F(ReportRun, NonHttpOrUnreachableAddressesLeaveTheMarkerAlone) {
    Listener listener;
    const std::string port = std::to_string(listener.port());
    // Each address is non-http, empty, a closed port or an unresolvable name. None may connect to
    // the listener, and none may create the marker file.
    for (const std::string& url : {"ftp://127.0.0.1:" + port + "/install", std::string("file:///etc/passwd"),
                                  "127.0.0.1:" + port + "/install", std::string(),
                                  "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/install",
                                  // A failed lookup must not reach whatever listens on this machine.
                                  "http://no-such-host.invalid:" + port + "/install"}) {
        settings.installUrl = url;
        EXPECT_FALSE(RunFirstRunReport(settings)) << url;
        EXPECT_EQ(listener.Accept(0), -1) << url;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "local.dat")) << url;
    }
    settings.installUrl = "HTTP://127.0.0.1:" + port + "/install";  // the scheme is compared without case
    // The report runs on its own thread because RunFirstRunReport blocks while the listener must
    // accept. The close without an answer still counts as success once the request was sent.
    std::thread client([&] { EXPECT_TRUE(RunFirstRunReport(settings)); });
    const int fd = listener.Accept(5000);
    EXPECT_NE(fd, -1);
    ::close(fd);
    client.join();
}

TEST_F(ReportRun, StopCutsTheWaitShort) {
    Listener silent;  // takes the request, never answers or closes
    settings.installUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/install";
    // The 60 s linger means only Stop can make the run finish within the 10 s bound.
    settings.limits.linger = 60s;
    FirstRunReport report;
    const auto started = std::chrono::steady_clock::now();
    report.Start(settings);
    const int fd = silent.Accept(5000);
    // Accepted is not yet sent: stopping before the request went out would
    // rightly leave the marker alone.
    pollfd request{fd, POLLIN, 0};
    // Waiting until the request bytes are readable proves the request went out, so the marker must
    // be written even though Stop follows.
    ASSERT_EQ(::poll(&request, 1, 5000), 1);
    report.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    EXPECT_NE(ReadReportMarker(dir.path()), 0u);
    ::close(fd);
}

// A report host whose name lookup never answers in time.
std::string StuckLookup(const std::string&) {
    // Sleeps well past the 300 ms lookup limit and the 2 s bound, so the returned address is never
    // used if the limit holds.
    std::this_thread::sleep_for(3s);
    return "0.0.0.0";
}

// A listener whose queue is full: further connects hear nothing back, as
// from a host that drops packets.
struct Unanswering {
    Listener listener{0};
    int queued[2];
    Unanswering() {
        for (int& fd : queued) {
            // The sockets are non-blocking so the connects that fill the queue do not wait.
            fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(fd, listener.address(), Listener::kAddressSize);
        }
    }
    ~Unanswering() {
        for (int fd : queued) ::close(fd);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(listener.port()) + "/install"; }
};

TEST_F(ReportRun, LookupAndConnectGiveUpAndExitAbandonsThem) {
    Unanswering host;
    settings.limits.lookup = settings.limits.connect = 300ms;
    for (bool stuckLookup : {true, false}) {
        SCOPED_TRACE(stuckLookup ? "lookup" : "connect");
        // In the lookup case the resolver is replaced by StuckLookup. In the connect case a null
        // resolver is used with the literal loopback address.
        settings.installUrl = stuckLookup ? "http://report.example/install" : host.Url();
        settings.limits.resolve = stuckLookup ? StuckLookup : nullptr;
        auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(RunFirstRunReport(settings));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);

        // Stopped at exit while it waits, long before its own limit.
        settings.limits.lookup = settings.limits.connect = 60s;
        FirstRunReport report;
        report.Start(settings);
        // The pause lets the report's thread enter its lookup or connect wait before Stop.
        std::this_thread::sleep_for(100ms);
        started = std::chrono::steady_clock::now();
        report.Stop();
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
        // The limits are restored so the next iteration's first run gives up quickly again.
        settings.limits.lookup = settings.limits.connect = 300ms;
    }
    // Neither case sent a request, so no marker was written.
    EXPECT_EQ(ReadReportMarker(dir.path()), 0u);
}

}  // namespace
}  // namespace zv::testing
