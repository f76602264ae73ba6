/*
 * Turns a click on either half into a command for the chat view: 1 for the left half, 2 for the
 * right, which also flips autoScroll_.
 */
#include "lobby/wnd_lock.h"

#include "lobby/html_wnd.h"

namespace zv {

std::u16string CWndLock::ToolTip(bool rightHalf) const {
    if (!rightHalf) return u"清屏";
    return autoScroll_ ? u"停止自动滚屏" : u"启用自动滚屏";
}

void CWndLock::OnClick(bool rightHalf) {
    if (rightHalf) autoScroll_ = !autoScroll_;
    loop_.Send(view_, UM_HTML_COMMAND, 0, rightHalf ? 2 : 1);
}

}  // namespace zv
