#pragma once
// The auto-join list download after a guest login: one worker thread fetches
// the list into data/autojoin.conf and, when that worked, posts
// UM_AUTOJOIN_READY to the main frame. Failures are silent.
#include <filesystem>
#include <string>
#include <thread>

#include "platform/window_runtime.h"

namespace zv {

// autojoin_url + user id + "&rand=" + seconds since 1970.
std::string AutoJoinAddress(const std::string& autojoinUrl, std::uint32_t userId, long long unixSeconds);

// Fetches `url` (http or https) into `target`, replacing it only when the
// whole answer arrived with a success status.
bool DownloadToFile(const std::string& url, const std::filesystem::path& target);

class AutoJoinDownload {
public:
    ~AutoJoinDownload() { Wait(); }
    void Start(MessageLoop& loop, WindowId frame, std::string url, std::filesystem::path target);
    // Blocks until a running download has finished.
    void Wait();

private:
    std::thread worker_;
};

}  // namespace zv
