#pragma once
// CWndRegNewUser: the registration window (and the client's internal browser
// for "internal://" links). Its view, CRegView, shows the site's pages and
// hands every navigation to this window. The site ends a registration by
// navigating to "app://<account>:<password>/"; the window then closes and
// gives both to the caller, which logs in with them.
#include <functional>
#include <string>

#include "lobby/html_wnd.h"

namespace zv {

// The registration view: every navigation goes to its owner window first.
class CRegView final : public CHTMLWnd {
public:
    static constexpr int kControlId = 1600;
    explicit CRegView(MessageLoop& loop) : CHTMLWnd(loop, kControlId) {}
    void SetOwner(WindowId owner) { owner_ = owner; }
    bool OnBeforeNavigate(const std::u16string& url, const std::u16string& targetFrame) override;

private:
    WindowId owner_ = 0;
};

struct RegNewUserState {
    bool visible = false;
    std::u16string caption = u"注册帐号";
    std::u16string url;      // the view loads it whenever `navigations` grows
    unsigned navigations = 0;
};

class CWndRegNewUser final : public IWindowProc {
public:
    using OnAccount = std::function<void(const std::u16string& account, const std::u16string& password)>;

    explicit CWndRegNewUser(MessageLoop& loop);
    ~CWndRegNewUser();

    // Shows the window on `address` ("about:blank" when empty); an open one is
    // closed first. `onAccount` hears the hand-over, if one comes.
    void Open(const std::u16string& address, OnAccount onAccount = nullptr);
    void Close();
    const RegNewUserState& State() const { return state_; }
    CRegView& view() { return view_; }
    WindowId Window() const { return window_; }
    std::function<void()> onChanged;

    const std::u16string& account() const { return account_; }
    const std::u16string& password() const { return password_; }

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    // The view's navigation rule; true cancels.
    bool OnNavigate(const std::u16string& url);
    void Changed();

    MessageLoop& loop_;
    WindowId window_;
    CRegView view_;
    RegNewUserState state_;
    OnAccount onAccount_;
    std::u16string account_, password_;
};

}  // namespace zv
