/*
 * Keeps the snapshot hint's paths and visible state, tells its view to show or hide, and handles
 * the button clicks sent to its window.
 */
#include "media/video/wnd_snap_hint.h"

#include "config/skin/vir_button.h"

namespace zv {

CWndSnapHint::CWndSnapHint(MessageLoop& loop, IDialogs& dialogs)
    : loop_(loop), dialogs_(dialogs), window_(loop.CreateWindow(*this)) {}

CWndSnapHint::~CWndSnapHint() { loop_.DestroyWindow(window_); }

// The paths are stored before the view is told, so File() already gives the new picture.
void CWndSnapHint::Open(const std::filesystem::path& folder, const std::filesystem::path& file) {
    folder_ = folder;
    file_ = file;
    visible_ = true;
    if (view_) view_->ShowHint(true);
}

void CWndSnapHint::Close() {
    visible_ = false;
    if (view_) view_->ShowHint(false);
}

LResult CWndSnapHint::OnMessage(unsigned msg, WParam wParam, LParam) {
    // Other messages are ignored; for clicks, wParam is the button id.
    if (msg != UM_VIRBTN_CLICK) return 0;
    // Every button closes the hint; two of them open something first.
    Close();
    if (wParam == kIdSnapFolder) dialogs_.OpenUrl(folder_.u16string());
    else if (wParam == kIdSnapBrowse) dialogs_.OpenUrl(file_.u16string());
    return 0;
}

}  // namespace zv
