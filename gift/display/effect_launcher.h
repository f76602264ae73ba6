#pragma once
// The gift-effect launcher: the GUI thread queues effect requests under one
// lock; a worker thread takes the whole queue every 100 ms and starts the
// player programs for it, without waiting for them.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zv {

enum EffectType : int { kFlashEffect = 0, kFireworksEffect = 1 };

struct EffectRequest {
    int type = kFlashEffect;
    int number = 0;
};

// A program and its arguments.
struct EffectCommand {
    std::filesystem::path program;
    std::vector<std::string> args;
    bool operator==(const EffectCommand&) const = default;
};

// The players beside the client, the effects' folder and file extension.
inline constexpr const char* kFireworksPlayer = "fireworks";
inline constexpr const char* kEffectPlayer = "PlayFlash";
inline constexpr const char* kEffectFolder = "swf";
inline constexpr const char* kEffectExtension = ".gif";

// The command a request starts: fireworks, the local effect file when it
// exists, else the effect's address under `flashUrl`. Nothing for other types.
std::optional<EffectCommand> EffectCommandFor(const EffectRequest& request, const std::filesystem::path& programDirectory,
                                              const std::string& flashUrl);

class CEffectLauncher {
public:
    using Starter = std::function<void(const EffectCommand&)>;
    static constexpr int kPollMs = 100;

    // `start` runs on the worker thread; by default it starts the program.
    CEffectLauncher(std::filesystem::path programDirectory, std::string flashUrl, Starter start = {});
    ~CEffectLauncher() { StopEffectThread(); }

    // Any thread.
    void QueueFlashEffect(int effectId) { Queue({kFlashEffect, effectId}); }
    void QueueFireworks() { Queue({kFireworksEffect, 1}); }
    void Queue(EffectRequest request);

    // Replaces what a command does (with the thread stopped).
    void SetStarter(Starter start) { start_ = std::move(start); }
    void StartEffectThread();
    void StopEffectThread();
    bool Running() const { return running_; }
    // One pass of the worker: takes the whole queue and starts each request in order.
    void RunOnce();
    std::size_t Pending() const;

private:
    void Worker();

    const std::filesystem::path programDirectory_;
    const std::string flashUrl_;
    Starter start_;
    mutable std::mutex lock_;
    std::vector<EffectRequest> queue_;
    std::condition_variable wake_;  // lets a stop end the worker's sleep at once
    std::atomic<int> running_{0};
    std::thread thread_;
};

}  // namespace zv
