#pragma once
// CWndLock: the small two-half control over a chat view. The left half clears
// the view ("清屏"); the right half stops and restarts its auto-scrolling.
#include <string>

#include "platform/window_runtime.h"

namespace zv {

class CWndLock {
public:
    CWndLock(MessageLoop& loop, WindowId view) : loop_(loop), view_(view) {}

    // The tooltip for the half under the mouse.
    std::u16string ToolTip(bool rightHalf) const;
    void OnClick(bool rightHalf);
    bool autoScroll() const { return autoScroll_; }

private:
    MessageLoop& loop_;
    WindowId view_;
    bool autoScroll_ = true;
};

}  // namespace zv
