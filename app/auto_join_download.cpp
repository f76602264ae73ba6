/*
 * Downloads one file over HTTP with libcurl into memory and writes it to disk, and runs that
 * download on a worker thread for the auto-join list. DownloadToFile gathers the body through
 * Append, which holds it within kMaxFileBytes, and checks the stop flag through StopRequested;
 * only a complete answer with a 2xx status reaches WriteWholeFile. AutoJoinDownload::Start cancels
 * and joins any earlier worker before starting another, so at most one runs, and that worker posts
 * UM_AUTOJOIN_READY to the frame only after the file was written.
 */
#include "app/auto_join_download.h"

#include <curl/curl.h>

#include "app/main_frm.h"
#include "platform/files.h"

namespace zv {
namespace {

// An answer beyond the file bound (one that never ends, say) fails the download.
size_t Append(char* data, size_t size, size_t count, void* out) {
    auto& body = *static_cast<std::string*>(out);
    // Returning a count other than the one curl handed over makes curl end the transfer with a
    // write error; e.g. 100 bytes short of the bound, a 200-byte chunk stops the download and
    // nothing is kept.
    if (body.size() + size * count > kMaxFileBytes) return 0;
    body.append(data, size * count);
    return size * count;
}

int StopRequested(void* stop, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes curl abort the transfer, so a set flag ends it at the next progress
    // call.
    return static_cast<const std::atomic<bool>*>(stop)->load() ? 1 : 0;
}

}  // namespace

std::string AutoJoinAddress(const std::string& autojoinUrl, std::uint32_t userId, long long unixSeconds) {
    // No separator is added, so autojoinUrl must already end where the id belongs; e.g. a URL
    // ending in "u=" with user 42 and 100 seconds gives "...u=42&rand=100".
    return autojoinUrl + std::to_string(userId) + "&rand=" + std::to_string(unixSeconds);
}

bool DownloadToFile(const std::string& url, const std::filesystem::path& target,
                    const std::atomic<bool>* stop) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, but only to the same two protocols that the first request allows.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which a transfer on a worker thread needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    if (stop) {
        // curl calls the transfer-info callback only when progress is switched on, so the stop
        // flag is only checked when one was given.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, StopRequested);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, stop);
    }
    long status = 0;
    // The status is read only after the transfer succeeded, so an error page such as a 404 body is
    // never written to the target.
    const bool fetched = curl_easy_perform(curl) == CURLE_OK &&
                         curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status >= 200 &&
                         status < 300;
    curl_easy_cleanup(curl);
    return fetched && WriteWholeFile(target, body);
}

void AutoJoinDownload::Start(MessageLoop& loop, WindowId frame, std::string url, std::filesystem::path target) {
    Cancel();  // a newer login's list supersedes one still on its way
    // Cancel left the flag set; without clearing it the new worker would stop at its first
    // progress call.
    stop_ = false;
    // The worker holds `this` and `loop` by reference; the destructor's Cancel joins it, so the
    // loop must outlive this object.
    worker_ = std::thread([this, &loop, frame, url = std::move(url), target = std::move(target)] {
        if (DownloadToFile(url, target, &stop_)) loop.Post(frame, UM_AUTOJOIN_READY, 0, 0, nullptr);
    });
}

void AutoJoinDownload::Wait() {
    if (worker_.joinable()) worker_.join();
}

void AutoJoinDownload::Cancel() {
    stop_ = true;
    Wait();
}

}  // namespace zv
