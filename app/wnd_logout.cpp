/*
 * Holds the close-choice dialog's state; on Ok it stores the choice in the user environment and
 * carries it out on the main frame.
 */
#include "app/wnd_logout.h"

#include "app/app_context.h"
#include "app/main_frm.h"

namespace zv {

void CWndLogout::Open() {
    // A stored value outside 1 to 3 (Ok writes 0 when nothing is remembered) opens on the tray
    // choice with remember unticked.
    const int remembered = app_.userEnv.quitDefault;
    const bool valid = remembered >= 1 && remembered <= 3;
    state_ = {true, valid ? remembered : 1, valid};
    Changed();
}

void CWndLogout::SetChoice(int choice) {
    // Out-of-range choices are ignored, so Ok only ever sees 1 to 3.
    if (choice < 1 || choice > 3) return;
    state_.choice = choice;
    Changed();
}

void CWndLogout::SetRemember(bool remember) {
    state_.remember = remember;
    Changed();
}

void CWndLogout::Cancel() {
    state_.visible = false;
    Changed();
}

void CWndLogout::Ok() {
    app_.userEnv.quitDefault = state_.remember ? state_.choice : 0;
    app_.SaveUserEnv();
    // The dialog hides before the action, so it is also hidden when switching account or exiting.
    Cancel();
    CMainFrm& frame = *app_.mainFrm;
    switch (state_.choice) {
        case 1: frame.HideToTray(); break;
        case 2: app_.loop.Send(frame.Window(), UM_SWITCH_ACCOUNT, 0, 0); break;
        default: app_.loop.Post(frame.Window(), UM_EXIT, 0, 0, nullptr); break;
    }
}

void CWndLogout::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
