/*
 * Launch clears finished_ and starts a thread that sets it once Run returns. Join waits on the
 * condition variable for that before joining, and the destructor calls Join.
 */
#include "quarn_thread.h"

#include <system_error>

CQuarnThread::~CQuarnThread() { Join(); }

void CQuarnThread::Join() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return finished_; });
    guard.unlock();
    if (thread_.joinable())
        thread_.join();
    threadId_ = {};
}

bool CQuarnThread::Launch() {
    SetFinished(false);
    try {
        thread_ = std::thread([this] {
            Run();
            SetFinished(true);
        });
    } catch (const std::system_error&) {
        // Set back so a later Join does not wait for a run that never started.
        SetFinished(true);
        return false;
    }
    threadId_ = thread_.get_id();
    return true;
}

void CQuarnThread::SetFinished(bool finished) {
    std::lock_guard guard(lock_);
    finished_ = finished;
    changed_.notify_all();
}
