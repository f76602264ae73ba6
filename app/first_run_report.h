#pragma once
// The first-run report: once per machine the client reports its installation
// to `install_url` with the machine identity and a few check numbers, then
// writes data/local.dat so it never reports again. Runs on its own thread,
// shows nothing, and fails silently (the next start tries again).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace zv {

// Upper bound (exclusive) of r1, r2 and r3, shared with the receiving server.
inline constexpr std::uint32_t kReportRandomBound = 30000;

// install_url?a=r1&b=r2&c=r3&d=r1^r3&e=r3^r2&n=sum&m=Base64(20-byte MAC buffer)&s=Base64(serial).
std::string BuildReportAddress(std::string_view installUrl, std::uint32_t r1, std::uint32_t r2, std::uint32_t r3,
                               const char (&macBuffer)[20], std::string_view diskSerial);

// The request text the small GET sender writes in one call.
std::string BuildHttpGetRequest(std::string_view address, std::string_view host,
                                const std::optional<std::string>& cookie);

// How long the GET sender gives each of its steps. The name lookup and the
// connect are bounded too, so that a report host that drops packets cannot
// hold the report (and the exit that stops it) for minutes.
struct SendLimits {
    std::chrono::milliseconds linger{5000};
    std::chrono::milliseconds lookup{10000};
    std::chrono::milliseconds connect{10000};
    std::string (*resolve)(const std::string& name) = nullptr;  // the system's lookup when null
};

// Sends a GET for an http address (any other scheme is never sent), then
// waits up to `linger` for the server before closing; the answer is not
// read. True when the request went out. Setting `stop` cuts every wait short.
bool SendHttpGet(std::string_view address, const std::optional<std::string>& cookie, const SendLimits& limits,
                 const std::atomic<bool>* stop = nullptr);

// The marker in data/local.dat: 0 when missing, empty or zero.
std::uint32_t ReadReportMarker(const std::filesystem::path& programDirectory);

struct ReportSettings {
    std::string installUrl;  // in the client's code page
    std::filesystem::path programDirectory;
    SendLimits limits;
};

// The thread's whole run; true when a report went out and the marker was written.
bool RunFirstRunReport(const ReportSettings& settings, const std::atomic<bool>* stop = nullptr);

class FirstRunReport {
public:
    ~FirstRunReport() { Stop(); }
    void Start(ReportSettings settings);
    // Abandons a running report wherever it waits and joins the thread.
    void Stop();

private:
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace zv
