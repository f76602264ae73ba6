#pragma once
// Messages every window logic class understands, beside the platform's WM_TIMER.
#include "platform/window_runtime.h"

namespace zv {

// A button, link or menu item was used; wParam carries its id.
constexpr unsigned WM_COMMAND = 0x0111;

}  // namespace zv
