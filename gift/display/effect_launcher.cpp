/*
 * Turns effect requests into player commands and runs them on a worker thread. Any thread can call
 * Queue, which appends under lock_. The worker calls RunOnce about every kPollMs: it swaps out the
 * whole queue and starts each command through start_. StartEffectThread and StopEffectThread
 * control the worker through running_ and the condition variable wake_.
 */
#include "gift/display/effect_launcher.h"

#include <chrono>
#include <system_error>

#include "platform/process.h"

namespace zv {

std::optional<EffectCommand> EffectCommandFor(const EffectRequest& request, const std::filesystem::path& dir,
                                              const std::string& flashUrl) {
    // Fireworks ignore the request number and always get the same two arguments.
    if (request.type == kFireworksEffect) return EffectCommand{dir / kFireworksPlayer, {"FW_Flag", "1"}};
    if (request.type != kFlashEffect) return std::nullopt;
    // For example, effect 7 becomes "7.gif", looked for under dir/swf/.
    const std::string name = std::to_string(request.number) + kEffectExtension;
    const std::filesystem::path local = dir / kEffectFolder / name;
    // The error_code overload never throws; an unreadable path counts as a missing file, and the
    // address under flashUrl is used instead.
    std::error_code ec;
    if (std::filesystem::is_regular_file(local, ec)) return EffectCommand{dir / kEffectPlayer, {local.string()}};
    return EffectCommand{dir / kEffectPlayer, {flashUrl + name}};
}

CEffectLauncher::CEffectLauncher(std::filesystem::path programDirectory, std::string flashUrl, Starter start)
    : programDirectory_(std::move(programDirectory)), flashUrl_(std::move(flashUrl)), start_(std::move(start)) {
    if (!start_) start_ = [](const EffectCommand& c) { StartProcess(c.program, c.args); };  // failures ignored
}

void CEffectLauncher::Queue(EffectRequest request) {
    std::lock_guard<std::mutex> hold(lock_);
    queue_.push_back(request);
}

std::size_t CEffectLauncher::Pending() const {
    std::lock_guard<std::mutex> hold(lock_);
    return queue_.size();
}

void CEffectLauncher::StartEffectThread() {
    if (thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Requests queued before the start are thrown away.
        queue_.clear();
    }
    running_ = 1;
    try {
        thread_ = std::thread([this] { Worker(); });
    } catch (const std::system_error&) {
        // If the thread cannot be created, running_ drops back to 0 and no worker exists.
        running_ = 0;
    }
}

void CEffectLauncher::StopEffectThread() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // running_ is set under the lock, so the worker cannot check its predicate and then miss
        // this notify.
        running_ = 0;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CEffectLauncher::RunOnce() {
    std::vector<EffectRequest> taken;
    {
        std::lock_guard<std::mutex> hold(lock_);
        // The swap holds the lock only briefly, and the commands are started outside it, so Queue
        // is never blocked by a slow start.
        taken.swap(queue_);
    }
    for (const EffectRequest& r : taken)
        if (auto command = EffectCommandFor(r, programDirectory_, flashUrl_)) start_(*command);
}

void CEffectLauncher::Worker() {
    while (running_ == 1) {
        RunOnce();
        std::unique_lock<std::mutex> hold(lock_);
        // Queue does not notify, so a request waits up to kPollMs; only a stop ends the wait
        // early.
        wake_.wait_for(hold, std::chrono::milliseconds(kPollMs), [this] { return running_ != 1; });
    }
}

}  // namespace zv
