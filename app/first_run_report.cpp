/*
 * Sends a one-time install report. RunFirstRunReport checks the marker in data/local.dat, draws
 * three numbers from a generator seeded with the tick, builds the address from them with the MAC
 * and disk serial, sends a bare HTTP/1.1 GET over a non-blocking socket and writes the tick as
 * marker once the request went out. Each waiting step, lookup, connect and linger, goes through
 * WaitUntil in slices of at most 100 ms, so the stop flag ends it promptly. FirstRunReport runs
 * that whole sequence on one worker thread which Stop joins.
 */
#include "app/first_run_report.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <random>

#include "config/config_lines.h"
#include "net/machine_identity.h"
#include "net/resolve_host.h"
#include "outside/crypt/base64.h"
#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {
namespace {

std::filesystem::path MarkerPath(const std::filesystem::path& programDirectory) {
    return programDirectory / "data" / "local.dat";
}

std::uint32_t MillisecondTick() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The value wraps every 2^32 ms; only its use as seed and nonzero marker matters.
    return static_cast<std::uint32_t>(std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u);
}

bool IsHttpScheme(std::string_view scheme) {
    return scheme.size() == 4 && std::equal(scheme.begin(), scheme.end(), "http", [](char a, char b) {
               // OR-ing 0x20 lowercases ASCII letters, so "HTTP" and "Http" match; "https" fails
               // on its length and is never sent.
               return (a | 0x20) == b;
           });
}

struct HostPort {
    std::string host;
    std::uint16_t port = 80;
};

// The host after "//" up to the next "/" or ":", and the port after ":".
HostPort SplitHost(std::string_view address) {
    HostPort out;
    const auto slashes = address.find("//");
    // Without "//" the host stays empty and the port 80.
    if (slashes == std::string_view::npos) return out;
    std::string_view rest = address.substr(slashes + 2);
    const auto end = rest.find_first_of("/:");
    out.host = std::string(rest.substr(0, end));
    if (end != std::string_view::npos && rest[end] == ':') {
        const int port = ParseLeadingInt(rest.substr(end + 1));
        if (port > 0 && port <= 65535) out.port = static_cast<std::uint16_t>(port);
    }
    return out;
}

// Calls `step` with waits of at most 100 ms until it reports done (true),
// `limit` has passed or `stop` is set. True when `step` finished.
bool WaitUntil(std::chrono::milliseconds limit, const std::atomic<bool>* stop, const std::function<bool(int)>& step) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!(stop && stop->load())) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // e.g. with 250 ms left the step gets 100, then 100, then 50, after which the limit ends
        // the loop.
        if (step(int(std::min<long long>(left.count(), 100)))) return true;
    }
    return false;
}

// The lookup runs on a thread of its own that the report can leave behind:
// the system's lookup cannot be interrupted. Nothing when it took too long.
std::optional<std::string> LookUp(const std::string& host, const SendLimits& limits, const std::atomic<bool>* stop) {
    struct Pending {
        std::mutex lock;
        std::condition_variable done;
        std::optional<std::string> address;
    };
    // A dotted address needs no lookup and no thread.
    if (IsDottedAddress(host)) return host;
    // The shared state outlives this call when the wait gives up, so the detached thread can still
    // store its result.
    auto pending = std::make_shared<Pending>();
    std::thread([pending, host, resolve = limits.resolve ? limits.resolve : ResolveHost] {
        std::string address = resolve(host);
        std::lock_guard hold(pending->lock);
        pending->address = std::move(address);
        pending->done.notify_all();
    }).detach();
    std::unique_lock hold(pending->lock);
    // wait_for releases the lock while waiting, which lets the lookup thread store its answer.
    WaitUntil(limits.lookup, stop, [&](int ms) {
        return pending->done.wait_for(hold, std::chrono::milliseconds(ms), [&] { return pending->address.has_value(); });
    });
    // Still under the lock; a lookup that ends later is dropped and the result is empty.
    return pending->address;
}

int Connect(const HostPort& target, const SendLimits& limits, const std::atomic<bool>* stop) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(target.port);
    const auto address = LookUp(target.host, limits, stop);
    // A failed lookup gives the all-zero address, which this system would
    // connect to the local machine: the report would go astray and count as sent.
    if (!address || inet_pton(AF_INET, address->c_str(), &addr.sin_addr) != 1 || addr.sin_addr.s_addr == INADDR_ANY)
        return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd == -1) return -1;
    // The socket is non-blocking, so connect normally returns at once with EINPROGRESS.
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (!connected && errno == EINPROGRESS) {
        connected = WaitUntil(limits.connect, stop, [fd](int ms) {
            pollfd p{fd, POLLOUT, 0};
            return ::poll(&p, 1, ms) > 0;
        });
        int error = 0;
        socklen_t size = sizeof error;
        // Writability only says the attempt ended; SO_ERROR tells whether it succeeded.
        connected = connected && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    if (!connected) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives the server time to take the request; ends early when it closes.
void Linger(int fd, std::chrono::milliseconds linger, const std::atomic<bool>* stop) {
    char sink[512];
    WaitUntil(linger, stop, [&](int ms) {
        pollfd p{fd, POLLIN, 0};
        // Done once the peer closes or errors (recv returns 0 or less); data it sends is read and
        // thrown away while waiting continues.
        return ::poll(&p, 1, ms) > 0 && ::recv(fd, sink, sizeof sink, 0) <= 0;
    });
}

}  // namespace

std::string BuildReportAddress(std::string_view installUrl, std::uint32_t r1, std::uint32_t r2, std::uint32_t r3,
                               const char (&macBuffer)[20], std::string_view diskSerial) {
    // e.g. r1=5, r2=3, r3=6: d=5^6=3, e=6^3=5, n=5+5+3+6+3=22.
    const std::uint32_t d = r1 ^ r3;
    const std::uint32_t e = r3 ^ r2;
    const std::uint32_t n = r1 + e + d + r3 + r2;
    auto num = [](std::uint32_t v) { return std::to_string(v); };
    return std::string(installUrl) + "?a=" + num(r1) + "&b=" + num(r2) + "&c=" + num(r3) + "&d=" + num(d) +
           "&e=" + num(e) + "&n=" + num(n) + "&m=" + public_crypt::Base64Encode(macBuffer, sizeof macBuffer) +
           "&s=" + public_crypt::Base64Encode(diskSerial.data(), diskSerial.size());
}

std::string BuildHttpGetRequest(std::string_view address, std::string_view host,
                                const std::optional<std::string>& cookie) {
    // The whole address goes in as request target, and Connection:close lets Linger end when the
    // server closes.
    std::string request = "GET " + std::string(address) + " HTTP/1.1\r\nHost:" + std::string(host) +
                          "\r\nAccept:*/*\r\nUser-Agent:InstallCount\r\nConnection:close\r\n";
    if (cookie) request += "Cookie: " + *cookie + "\r\n";
    return request + "\r\n";
}

bool SendHttpGet(std::string_view address, const std::optional<std::string>& cookie, const SendLimits& limits,
                 const std::atomic<bool>* stop) {
    const auto colon = address.find(':');
    // An address with no colon, or with a scheme other than http, is never sent.
    if (colon == std::string_view::npos || !IsHttpScheme(address.substr(0, colon))) return false;
    const HostPort target = SplitHost(address);
    const int fd = Connect(target, limits, stop);
    if (fd == -1) return false;
    const std::string request = BuildHttpGetRequest(address, target.host, cookie);
    // One send call; a partial write counts as not sent, so no marker is written.
    const bool sent = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size());
    if (sent) Linger(fd, limits.linger, stop);
    ::close(fd);
    return sent;
}

std::uint32_t ReadReportMarker(const std::filesystem::path& programDirectory) {
    const auto bytes = ReadWholeFile(MarkerPath(programDirectory));
    std::uint8_t raw[4]{};
    // A file shorter than 4 bytes leaves the rest zero; the bytes read little-endian, matching the
    // marker written below.
    if (bytes) std::copy_n(bytes->begin(), std::min<std::size_t>(4, bytes->size()), raw);
    return std::uint32_t(raw[0]) | std::uint32_t(raw[1]) << 8 | std::uint32_t(raw[2]) << 16 |
           std::uint32_t(raw[3]) << 24;
}

bool RunFirstRunReport(const ReportSettings& settings, const std::atomic<bool>* stop) {
    // An existing nonzero marker or an empty URL ends the run before anything is sent.
    if (ReadReportMarker(settings.programDirectory) != 0 || settings.installUrl.empty()) return false;
    // A tick of exactly 0 would read back as "not reported".
    const std::uint32_t tick = std::max<std::uint32_t>(MillisecondTick(), 1);
    std::mt19937 generator(tick);
    std::uniform_int_distribution<std::uint32_t> draw(0, kReportRandomBound - 1);
    const std::uint32_t r1 = draw(generator);
    const std::uint32_t r2 = draw(generator);
    const std::uint32_t r3 = draw(generator);
    char mac[kMacTextSize];
    char serial[kDiskSerialSize];
    GetMacText(mac);
    GetDiskSerial(serial);
    const std::string address =
        BuildReportAddress(settings.installUrl, r1, r2, r3, mac, FieldText(serial, sizeof serial));
    // No web cookie store exists for the report to draw on.
    if (!SendHttpGet(address, std::nullopt, settings.limits, stop)) return false;
    const std::uint8_t marker[4] = {std::uint8_t(tick), std::uint8_t(tick >> 8), std::uint8_t(tick >> 16),
                                    std::uint8_t(tick >> 24)};
    std::error_code ec;
    std::filesystem::create_directories(MarkerPath(settings.programDirectory).parent_path(), ec);
    // The marker is written only after the request went out; if writing fails, the next start
    // reports again.
    return WriteWholeFile(MarkerPath(settings.programDirectory), marker, sizeof marker);
}

void FirstRunReport::Start(ReportSettings settings) {
    // Stop joins any earlier run and leaves the flag set, so it is cleared before the new thread
    // starts.
    Stop();
    stop_ = false;
    worker_ = std::thread([this, settings = std::move(settings)] { RunFirstRunReport(settings, &stop_); });
}

void FirstRunReport::Stop() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

}  // namespace zv
