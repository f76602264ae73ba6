#pragma once
#include <condition_variable>
#include <mutex>
#include <thread>

// Base of a worker job: one thread at a time runs Run(), and a manual-reset
// "finished" event (created signalled) tells when the last run has ended.
class CQuarnThread {
public:
    CQuarnThread() = default;
    CQuarnThread(const CQuarnThread&) = delete;
    CQuarnThread& operator=(const CQuarnThread&) = delete;
    virtual ~CQuarnThread();

    std::thread::id ThreadId() const { return threadId_; }

protected:
    virtual void Run() = 0;
    // Waits for the previous run and releases its thread.
    void Join();
    // Starts Run() on a new thread; false when no thread could be created.
    bool Launch();

private:
    void SetFinished(bool finished);

    std::thread thread_;
    std::thread::id threadId_;
    std::mutex lock_;
    std::condition_variable changed_;
    bool finished_ = true;
};
