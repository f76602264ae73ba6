#pragma once
// CWndLogout: the close-choice dialog the lobby's close button opens:
// minimise to the tray, switch account, or exit, with a remembered choice.
#include <functional>

namespace zv {

class AppContext;

struct LogoutDialogState {
    bool visible = false;
    int choice = 1;  // 1 tray, 2 switch account, 3 exit
    bool remember = false;
};

class CWndLogout {
public:
    explicit CWndLogout(AppContext& app) : app_(app) {}

    void Open();
    void SetChoice(int choice);
    void SetRemember(bool remember);
    void Ok();
    // 取消 and 关闭 only hide the dialog.
    void Cancel();

    const LogoutDialogState& State() const { return state_; }
    std::function<void()> onChanged;

private:
    void Changed();

    AppContext& app_;
    LogoutDialogState state_;
};

}  // namespace zv
