/*
 * Hands out window ids and delivers messages synchronously to registered procedures.
 */
#include "platform/window_table.h"

namespace zv {

WindowId WindowTable::Add(IWindowProc& proc) {
    WindowId id = next_++;
    // A wrapped counter skips 0, which never names a window.
    if (next_ == 0) next_ = 1;
    procs_[id] = &proc;
    return id;
}

LResult WindowTable::Deliver(WindowId window, unsigned msg, WParam wParam, LParam lParam) {
    auto it = procs_.find(window);
    return it == procs_.end() ? 0 : it->second->OnMessage(msg, wParam, lParam);
}

}  // namespace zv
