#pragma once
// CWndLogin: the first window and the client's primary one. Collects an
// account and password (or a guest request), runs up to five connection
// attempts round the four login servers, sends the login exchange, remembers
// accounts, logs in automatically, starts the updater when told, and hands
// over to the main frame. The Qt view paints `State()` and forwards input.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/auto_login_lock.h"
#include "platform/window_runtime.h"

namespace zv {

class AppContext;
struct LoginError;
struct LoginResult;

enum LoginControl : unsigned {
    IDC_LOGIN_REGISTER = 1001,
    IDC_LOGIN_GUEST = 1002,
    IDC_LOGIN_LOGIN = 1003,
    IDC_LOGIN_CLEAR = 1004,
    IDC_LOGIN_GETPWD = 1005,
    IDC_LOGIN_REMEMBER = 1006,
    IDC_LOGIN_AUTO = 1007,
    IDC_LOGIN_ACCOUNT = 1009,
    IDC_LOGIN_PASSWORD = 1010,
    IDC_LOGIN_STATUS = 1014,
    IDC_LOGIN_MINIMIZE = 1016,
    IDC_LOGIN_CLOSE = 1017,
    IDC_LOGIN_QQ = 1019,
    IDC_LOGIN_PLATFORM = 1022,
};

// What the view shows.
struct LoginWindowState {
    bool visible = false;
    bool fieldsShown = true;  // account, password and buttons; the status line always shows
    std::u16string status;
    std::vector<std::u16string> accounts;
    std::u16string accountText;
    std::u16string password;
    bool rememberPassword = false;
    bool autoLogin = false;
    bool platformSelectorShown = false;
    std::vector<std::pair<int, std::u16string>> platforms;
    unsigned flashes = 0;         // the view flashes once per increase
    unsigned minimizeRequests = 0;  // the view minimises once per increase
    unsigned raiseRequests = 0;
};

class CWndLogin final : public IWindowProc {
public:
    static constexpr unsigned kConnectTimer = 1;
    static constexpr unsigned kRetryTimer = 2;
    static constexpr unsigned kAutoLoginTimer = 3;
    static constexpr unsigned kAfterCloseTimer = 4;
    static constexpr unsigned kConnectTimeoutMs = 5000;
    static constexpr unsigned kRetryDelayMs = 500;
    static constexpr unsigned kAutoLoginDelayMs = 1000;
    static constexpr unsigned kAfterCloseMs = 100;
    static constexpr int kMaxAttempts = 5;

    explicit CWndLogin(AppContext& app);
    ~CWndLogin();

    // Creates the window (hidden until Show): account list, auto-login.
    void Create();
    void Show();
    void Hide();
    WindowId Window() const { return window_; }
    const LoginWindowState& State() const { return state_; }
    // Called after every change of State(), so the view repaints.
    std::function<void()> onChanged;

    // Input the view forwards.
    void OnAccountEdited(const std::u16string& text);
    void OnPasswordEdited(const std::u16string& text) { state_.password = text; }
    void OnPlatformChosen(int id);
    // Enter in either field.
    void OnEnter();

    // The main frame's switch-account reset: attempt state, guest mark,
    // check boxes, password, status; fields shown.
    void ResetForSwitch();
    // Ends the program as the close button does.
    void EndProgram();

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

    int attemptCount() const { return attemptCount_; }
    int currentServer() const { return currentServer_; }
    bool loggingIn() const { return loggingIn_; }
    bool guestLogin() const { return guestLogin_; }
    bool autoLoginHeld() const { return autoLoginSemaphore_.Held(); }

private:
    void OnCommand(unsigned id);
    void StartAccountLogin();
    void StartGuestLogin();
    // The registration window on `page`; an account it hands back logs in at once.
    void OpenRegistration(const std::u16string& page);
    void OnAutoLoginTimer();
    void Connect();
    void OnConnectTimer();
    void OnAfterClose();
    void OnConnected();
    void OnConnectFailed();
    void OnClosed();
    void OnReceiveError();
    void OnTimeout();
    void OnLoginFailed(const LoginError& error);
    void OnLoginOk(const LoginResult& result);
    bool RunUpdater(const LoginResult& result);
    void RememberLogin(const LoginResult& result);
    void FillAccountList();
    void ClearRecords();
    // Stops the attempt's timers; attempt count 0.
    void StopAttempt();
    // True when a reply may be acted on; the attempt stops and its connection closes.
    bool TakeReply();
    void EndAttempt(const char16_t* status);
    void ApplySavedAccount(std::uint32_t account);
    void SetStatus(const char16_t* status);
    void Changed();

    AppContext& app_;
    WindowId window_ = 0;
    LoginWindowState state_;

    int attemptCount_ = 0;
    int currentServer_ = 0;
    bool closingAfterTimeout_ = false;
    bool loggingIn_ = false;
    bool guestLogin_ = false;
    AutoLoginLock autoLoginSemaphore_;
};

}  // namespace zv
