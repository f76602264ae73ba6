/*
 * Runs the registration and internal-browser window: CRegView forwards each navigation to the
 * window through UM_HTML_NAVIGATE, and OnNavigate decides whether to cancel it and picks the
 * account out of an app: address. Open and Close reset and publish the state the view draws, and
 * every change ends with onChanged.
 */
#include "lobby/wnd_reg_new_user.h"

namespace zv {

bool CRegView::OnBeforeNavigate(const std::u16string& url, const std::u16string&) {
    bool cancel = false;
    // Passes the address and the answer slot by pointer; the owner's OnMessage writes OnNavigate's
    // verdict into cancel.
    loop().Send(owner_, UM_HTML_NAVIGATE, reinterpret_cast<WParam>(&cancel), reinterpret_cast<LParam>(&url));
    return cancel;
}

CWndRegNewUser::CWndRegNewUser(MessageLoop& loop, Role role)
    : loop_(loop), role_(role), window_(loop.CreateWindow(*this)), view_(loop) {
    view_.SetOwner(window_);
    state_.caption = DefaultCaption();
}

std::u16string CWndRegNewUser::DefaultCaption() const {
    return std::u16string(role_ == Role::kInternalBrowser ? kBrowserCaption : kRegistrationCaption);
}

CWndRegNewUser::~CWndRegNewUser() { loop_.DestroyWindow(window_); }

void CWndRegNewUser::Open(const std::u16string& address, OnAccount onAccount) {
    if (state_.visible) Close();
    onAccount_ = std::move(onAccount);
    account_.clear();
    password_.clear();
    state_.visible = true;
    state_.caption = DefaultCaption();  // not the previous page's title
    state_.url = address.empty() ? u"about:blank" : address;
    ++state_.navigations;
    Changed();
}

void CWndRegNewUser::Close() {
    state_.visible = false;
    onAccount_ = nullptr;
    Changed();
}

void CWndRegNewUser::OnPageTitle(const std::u16string& title) {
    if (role_ != Role::kInternalBrowser) return;
    state_.caption = title.empty() ? DefaultCaption() : title;
    Changed();
}

bool CWndRegNewUser::OnNavigate(const std::u16string& url) {
    const auto scheme = url.find(u"app:");
    if (scheme == std::u16string::npos) return false;
    std::u16string rest = url.substr(scheme + 4);
    // A malformed app: address is still cancelled, with no hand-over.
    if (!rest.starts_with(u"//") || rest.size() < 3) return true;
    // Example: "//user1:abc/" has size 12, so substr(2, 9) gives "user1:abc".
    rest = rest.substr(2, rest.size() - 3);  // the final character (normally "/") is dropped
    const auto colon = rest.find(u':');
    if (colon == std::u16string::npos) return true;
    account_ = rest.substr(0, colon);
    password_ = rest.substr(colon + 1);
    // Taken out before Close, which clears onAccount_, and called after it, so the callback sees
    // the window closed and may open it again.
    OnAccount done = std::move(onAccount_);
    Close();
    if (done) done(account_, password_);
    return true;
}

LResult CWndRegNewUser::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    if (msg == UM_HTML_NAVIGATE && wParam && lParam)
        *reinterpret_cast<bool*>(wParam) = OnNavigate(*reinterpret_cast<const std::u16string*>(lParam));
    return 0;
}

void CWndRegNewUser::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
