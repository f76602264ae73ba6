#pragma once
// The part of a message loop that does not depend on how it waits: the table
// of live windows and synchronous delivery.
#include <unordered_map>

#include "platform/window_runtime.h"

namespace zv {

class WindowTable {
public:
    WindowId Add(IWindowProc& proc);
    void Remove(WindowId window) { procs_.erase(window); }
    bool Contains(WindowId window) const { return procs_.count(window) != 0; }
    // Delivers at once; 0 when the window is gone.
    LResult Deliver(WindowId window, unsigned msg, WParam wParam, LParam lParam);

private:
    std::unordered_map<WindowId, IWindowProc*> procs_;
    WindowId next_ = 1;
};

}  // namespace zv
