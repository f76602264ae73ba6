#pragma once
// CWndRegNewUser: the registration window (and the client's internal browser
// for "internal://" links). Its view, CRegView, shows the site's pages and
// hands every navigation to this window. The site ends a registration by
// navigating to "app://<account>:<password>/"; the window then closes and
// gives both to the caller, which logs in with them. The registration window
// is always captioned "注册帐号"; the internal browser shows the page's title.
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
    std::u16string caption;
    std::u16string url;      // the view loads it whenever `navigations` grows
    unsigned navigations = 0;
};

class CWndRegNewUser final : public IWindowProc {
public:
    using OnAccount = std::function<void(const std::u16string& account, const std::u16string& password)>;

    enum class Role { kRegistration, kInternalBrowser };
    static constexpr std::u16string_view kRegistrationCaption = u"注册帐号";
    static constexpr std::u16string_view kBrowserCaption = u"网页浏览";

    explicit CWndRegNewUser(MessageLoop& loop, Role role = Role::kRegistration);
    ~CWndRegNewUser();

    // Shows the window on `address` ("about:blank" when empty); an open one is
    // closed first. `onAccount` hears the hand-over, if one comes.
    void Open(const std::u16string& address, OnAccount onAccount = nullptr);
    void Close();
    // The shown page's own title (empty for a page without one): the internal
    // browser's caption; the registration window keeps its own.
    void OnPageTitle(const std::u16string& title);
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

    std::u16string DefaultCaption() const;

    MessageLoop& loop_;
    Role role_;
    WindowId window_;
    CRegView view_;
    RegNewUserState state_;
    OnAccount onAccount_;
    std::u16string account_, password_;
};

}  // namespace zv
