#pragma once
// The auto-join list download after a guest login: one worker thread fetches
// the list into data/autojoin.conf and, when that worked, posts
// UM_AUTOJOIN_READY to the main frame. Failures are silent.
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/window_runtime.h"

namespace zv {

// autojoin_url + user id + "&rand=" + seconds since 1970.
std::string AutoJoinAddress(const std::string& autojoinUrl, std::uint32_t userId, long long unixSeconds);

// Fetches `url` (http or https) into `target`, replacing it only when the
// whole answer arrived with a success status and within kMaxFileBytes.
// Setting `stop` abandons it.
bool DownloadToFile(const std::string& url, const std::filesystem::path& target,
                    const std::atomic<bool>* stop = nullptr);

class AutoJoinDownload {
public:
    ~AutoJoinDownload() { Cancel(); }
    void Start(MessageLoop& loop, WindowId frame, std::string url, std::filesystem::path target);
    // Blocks until a running download has finished.
    void Wait();
    // Abandons a running download (a stalled server must not hold up the
    // exit) and joins the thread.
    void Cancel();

private:
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace zv
