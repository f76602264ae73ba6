/*
 * Runs the login window's logic: a button, the auto-login timer or the registration callback
 * starts an attempt, Connect picks a login server and arms a connect time-out, and socket and
 * reply messages arriving through OnMessage either advance the attempt or end it. attemptCount_ is
 * the shared marker of a running attempt: nonzero while one runs and set back to zero by
 * StopAttempt, and the handlers for late or stray events return early when it is zero. A
 * connection that fails or times out is retried on the next of the four server entries until
 * kMaxAttempts is reached. An accepted reply may start the updater, then stores the login, loads
 * user files and hands over to the main frame. Every change to state_ ends in Changed so the view
 * repaints.
 */
#include "app/wnd_login.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/login_messages.h"
#include "app/login_protocol.h"
#include "app/main_frm.h"
#include "app/updater_launch.h"
#include "app/window_messages.h"
#include "config/platform_registry.h"
#include "net/machine_identity.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"

namespace zv {
namespace {

// Status-line texts stored through SetStatus: kStatusFailed ends connection and receive failures,
// kStatusRefused a refusal sent by the server, and kStatusTimedOut the time-out after the last
// attempt.
constexpr char16_t kStatusConnecting[] = u"当前状态：连接服务器...";
constexpr char16_t kStatusLoggingIn[] = u"当前状态：登录中...";
constexpr char16_t kStatusAccepted[] = u"当前状态：登陆成功, 正在进入...";
constexpr char16_t kStatusFailed[] = u"当前状态：登录失败";
constexpr char16_t kStatusRefused[] = u"当前状态：登录失败！";
constexpr char16_t kStatusTimedOut[] = u"当前状态：网络连接超时, 登录失败";
// Message-box captions: the error caption for failures, the notice caption for missing input.
constexpr char16_t kCaptionError[] = u"错误";
constexpr char16_t kCaptionNotice[] = u"提示";

// A random number from 0 to 100, as the server choice draws it.
int Draw0To100() { return std::rand() % 101; }

}  // namespace

CWndLogin::CWndLogin(AppContext& app) : app_(app) {}

// The window may already be gone, because EndProgram destroys it.
CWndLogin::~CWndLogin() {
    if (app_.loop.IsWindow(window_)) app_.loop.DestroyWindow(window_);
}

// The window is created first so the login handler and the auto-login timer have a target. Only
// the front saved entry is examined; FillAccountList has just put its account in the account field
// when that field was empty.
void CWndLogin::Create() {
    window_ = app_.loop.CreateWindow(*this);
    app_.loginHandler.SetLoginWindow(window_);
    state_.platformSelectorShown = PlatformRegistry::Get().HasEntries();
    FillAccountList();
    const auto& entries = app_.data.savedAccounts.Entries();
    if (!entries.empty()) {
        const SavedLogin& first = entries.front();
        // rememberMode 2 means auto-login and 1 means remember password; any other value leaves
        // the fields untouched. For example, a front entry with mode 2 fills the password, ticks
        // both boxes and, if the lock is taken, fires kAutoLoginTimer after 1000 ms.
        if (first.rememberMode == 2) {
            state_.password = ToWide(first.PasswordText());
            state_.rememberPassword = state_.autoLogin = true;
            // Only the first running client logs in by itself.
            if (autoLoginSemaphore_.TryAcquire(app_.autoLoginLockPath))
                app_.loop.SetTimer(window_, kAutoLoginTimer, kAutoLoginDelayMs);
        } else if (first.rememberMode == 1) {
            state_.password = ToWide(first.PasswordText());
            state_.rememberPassword = true;
        }
    }
    Changed();
}

// raiseRequests is a counter, so every Show raises the window once, even when it is already
// visible.
void CWndLogin::Show() {
    state_.visible = true;
    ++state_.raiseRequests;
    Changed();
}

void CWndLogin::Hide() {
    state_.visible = false;
    Changed();
}

// The list is rebuilt from the saved account numbers. The account text is only filled when it is
// empty, so text the user typed survives refills after a login or a platform change.
void CWndLogin::FillAccountList() {
    state_.accounts.clear();
    for (std::uint32_t account : app_.data.savedAccounts.AccountNumbers())
        state_.accounts.push_back(Utf8ToWide(std::to_string(account)));
    if (state_.accountText.empty() && !state_.accounts.empty()) state_.accountText = state_.accounts.front();
}

// Account 0 counts as no saved record. For example, a typed number saved with mode 1 ticks
// remember, clears auto and fills its password, while an unknown number clears both boxes and
// empties the password.
void CWndLogin::ApplySavedAccount(std::uint32_t account) {
    const SavedLogin* saved = account ? app_.data.savedAccounts.Find(account) : nullptr;
    const std::uint32_t mode = saved ? saved->rememberMode : 0;
    state_.autoLogin = mode == 2;
    state_.rememberPassword = mode == 1 || mode == 2;
    state_.password = (mode == 1 || mode == 2) ? ToWide(saved->PasswordText()) : std::u16string();
}

void CWndLogin::OnAccountEdited(const std::u16string& text) {
    state_.accountText = text;
    // Each edit re-derives the check boxes and password from the record for the text typed so far.
    ApplySavedAccount(AccountNumberFromText(ToCodePage(text)));
    Changed();
}

void CWndLogin::OnEnter() {
    // While an attempt runs, Enter does nothing, so a second attempt cannot overlap the first.
    if (!loggingIn_) StartAccountLogin();
}

void CWndLogin::OnPlatformChosen(int id) {
    const PlatformEntry& entry = PlatformRegistry::Get().Lookup(id);
    // If the chosen configuration fails to load, the client data and the account list stay as they
    // were.
    if (!LoadGlobalConfig(app_.config, entry.configFile, app_.dialogs)) return;
    LoadClientData(app_.data, app_.config);
    FillAccountList();
    Changed();
}

LResult CWndLogin::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    switch (msg) {
        case WM_COMMAND: OnCommand(static_cast<unsigned>(wParam)); break;
        case WM_TIMER:
            switch (wParam) {
                case kConnectTimer: OnConnectTimer(); break;
                case kRetryTimer:
                    // Killing the retry timer first makes it fire once per failure.
                    app_.loop.KillTimer(window_, kRetryTimer);
                    Connect();
                    break;
                case kAutoLoginTimer: OnAutoLoginTimer(); break;
                case kAfterCloseTimer: OnAfterClose(); break;
                default: break;
            }
            break;
        case UM_LOGIN_SOCKET: app_.loginSocket.OnSocketEvent(wParam, lParam); break;
        case UM_LOGIN_CONNECTED: OnConnected(); break;
        case UM_LOGIN_CONNECT_FAILED:
        case UM_LOGIN_SOCKET_ERROR: OnConnectFailed(); break;
        case UM_LOGIN_CLOSED: OnClosed(); break;
        case UM_LOGIN_RECV_ERROR: OnReceiveError(); break;
        case UM_LOGIN_TIMEOUT: OnTimeout(); break;
        case UM_LOGIN_OK: {
            // lParam carries a heap-allocated reply whose ownership passes here; the unique_ptr
            // deletes it even when OnLoginOk ignores it.
            std::unique_ptr<LoginResult> result(reinterpret_cast<LoginResult*>(lParam));
            if (result) OnLoginOk(*result);
            break;
        }
        case UM_LOGIN_FAILED: {
            std::unique_ptr<LoginError> error(reinterpret_cast<LoginError*>(lParam));
            if (error) OnLoginFailed(*error);
            break;
        }
        default: return 0;
    }
    return 0;
}

void CWndLogin::OnCommand(unsigned id) {
    switch (id) {
        case IDC_LOGIN_LOGIN: OnEnter(); break;
        case IDC_LOGIN_GUEST:
            if (!loggingIn_) StartGuestLogin();
            break;
        case IDC_LOGIN_GETPWD: OpenUrlOrTell(app_.dialogs, window_, app_.config.getpwd_page); break;
        case IDC_LOGIN_CLEAR: ClearRecords(); break;
        // Ticking or unticking remember always clears auto-login.
        case IDC_LOGIN_REMEMBER:
            state_.rememberPassword = !state_.rememberPassword;
            state_.autoLogin = false;
            Changed();
            break;
        // Auto-login implies remember: ticking it ticks both boxes, and unticking it unticks both.
        case IDC_LOGIN_AUTO:
            state_.autoLogin = !state_.autoLogin;
            state_.rememberPassword = state_.autoLogin;
            Changed();
            break;
        case IDC_LOGIN_MINIMIZE:
            ++state_.minimizeRequests;
            Changed();
            break;
        case IDC_LOGIN_CLOSE: EndProgram(); break;
        case IDC_LOGIN_REGISTER: OpenRegistration(app_.config.register_page); break;
        case IDC_LOGIN_QQ: OpenRegistration(app_.config.QQlogin_page); break;
        default: break;
    }
}

// The registration page receives this machine's MAC text as a query parameter. An account handed
// back while a login runs is dropped; otherwise it fills the fields and starts an account login at
// once.
void CWndLogin::OpenRegistration(const std::u16string& page) {
    char mac[kMacTextSize];
    GetMacText(mac);
    app_.registration.Open(page + u"?mac=" + ToWide(FieldText(mac, sizeof mac)),
                           [this](const std::u16string& account, const std::u16string& password) {
                               if (loggingIn_) return;
                               state_.accountText = account;
                               state_.password = password;
                               Changed();
                               StartAccountLogin();
                           });
}

// This wipes both the in-memory remembered login and the saved-accounts file. Setting the attempt
// count to 0 makes the next login draw a fresh server.
void CWndLogin::ClearRecords() {
    app_.savedLogin = SavedLogin{};
    app_.data.savedAccounts.Clear(app_.SavedAccountsPath());
    state_.rememberPassword = state_.autoLogin = false;
    state_.password.clear();
    attemptCount_ = 0;
    state_.accounts.clear();
    state_.accountText.clear();
    Changed();
}

// Both fields must be non-empty, or a notice box is shown and nothing starts.
void CWndLogin::StartAccountLogin() {
    if (state_.accountText.empty()) {
        app_.dialogs.MessageBox(window_, u"请输入账号", kCaptionNotice, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (state_.password.empty()) {
        app_.dialogs.MessageBox(window_, u"请输入密码", kCaptionNotice, MB_OK | MB_ICONINFORMATION);
        return;
    }
    loggingIn_ = true;
    SetStatus(kStatusConnecting);
    app_.LoadUserFiles(AccountNumberFromText(ToCodePage(state_.accountText)));
    // The server is drawn only when no attempt runs, because retries step through the entries
    // inside Connect. Worked example: netmode 2 with a draw of 30 is low, so entry 3 is used; the
    // draw is low for 51 of its 101 values.
    if (attemptCount_ == 0) {
        // Entries 0 and 2 are the Telecom servers, 1 and 3 the Netcom ones.
        const bool low = Draw0To100() <= 50;
        currentServer_ = app_.userEnv.netmode == 2 ? (low ? 3 : 1) : (low ? 2 : 0);
    }
    Connect();
}

// A guest login checks no fields and loads no user files. A fresh guest sequence starts at entry
// 2, so its five attempts use entries 2, 3, 0, 1, 2.
void CWndLogin::StartGuestLogin() {
    loggingIn_ = true;
    guestLogin_ = true;
    SetStatus(kStatusLoggingIn);
    if (attemptCount_ == 0) currentServer_ = 2;
    Connect();
}

void CWndLogin::OnAutoLoginTimer() {
    app_.loop.KillTimer(window_, kAutoLoginTimer);
    if (loggingIn_) return;  // the user started a login within the delay
    loggingIn_ = true;
    SetStatus(kStatusLoggingIn);
    app_.LoadUserFiles(AccountNumberFromText(ToCodePage(state_.accountText)));
    // Auto-login draws no random number: it starts at entry 1 for netmode 2 and at entry 0
    // otherwise.
    currentServer_ = app_.userEnv.netmode == 2 ? 1 : 0;
    Connect();
}

void CWndLogin::Connect() {
    if (attemptCount_ == 0) {
        state_.fieldsShown = false;
        // A connection left open by an earlier login would turn this
        // Connect into a no-op and cost a whole time-out.
        app_.loginSocket.Close();
    } else {
        // Retries step round the four entries; a sequence starting at 3 tries 3, 0, 1, 2, 3.
        currentServer_ = (currentServer_ + 1) % 4;
    }
    ++attemptCount_;
    // Cleared so that OnClosed handles a close of this new connection.
    closingAfterTimeout_ = false;
    const ServerAddress& server = app_.config.loginServers[std::size_t(currentServer_)];
    app_.loginSocket.Connect(window_, server.host, server.port, UM_LOGIN_SOCKET);
    // Every attempt gets its own time-out of kConnectTimeoutMs.
    app_.loop.SetTimer(window_, kConnectTimer, kConnectTimeoutMs);
    Changed();
}

void CWndLogin::OnConnectTimer() {
    // The flag is set before Close so OnClosed ignores the close this causes and does not end the
    // whole sequence.
    closingAfterTimeout_ = true;
    app_.loop.KillTimer(window_, kConnectTimer);
    app_.loginSocket.Close();
    // The next attempt waits kAfterCloseMs after the close.
    app_.loop.SetTimer(window_, kAfterCloseTimer, kAfterCloseMs);
}

void CWndLogin::OnAfterClose() {
    app_.loop.KillTimer(window_, kAfterCloseTimer);
    if (attemptCount_ < kMaxAttempts) {
        Connect();
    } else {
        // After the fifth attempt, the time-out goes through OnMessage to OnTimeout.
        app_.loop.Send(window_, UM_LOGIN_TIMEOUT, 0, 0);
    }
}

void CWndLogin::OnTimeout() {
    EndAttempt(kStatusTimedOut);
    ++state_.flashes;
    Changed();
}

void CWndLogin::StopAttempt() {
    app_.loop.KillTimer(window_, kConnectTimer);
    app_.loop.KillTimer(window_, kRetryTimer);
    app_.loop.KillTimer(window_, kAfterCloseTimer);
    // A zero count is what makes the handlers of late events return early.
    attemptCount_ = 0;
}

bool CWndLogin::TakeReply() {
    // One reply per attempt, and only while it runs: a server that keeps
    // answering must not stack boxes or start the updater again.
    if (attemptCount_ == 0) return false;
    StopAttempt();
    // Nothing more is read from a connection that has served its purpose.
    app_.loginSocket.Close();
    return true;
}

void CWndLogin::EndAttempt(const char16_t* status) {
    // EndAttempt also calls Changed through SetStatus, and it shows the fields again.
    StopAttempt();
    loggingIn_ = false;
    guestLogin_ = false;
    state_.fieldsShown = true;
    SetStatus(status);
}

void CWndLogin::OnConnectFailed() {
    // A stray event with no attempt running must not start one.
    if (attemptCount_ == 0) return;
    closingAfterTimeout_ = false;
    app_.loop.KillTimer(window_, kConnectTimer);
    // Failures 1 to 4 retry after kRetryDelayMs through kRetryTimer, with a logging-in status;
    // only the fifth failure ends the sequence.
    if (attemptCount_ < kMaxAttempts) {
        SetStatus(kStatusLoggingIn);
        app_.loop.SetTimer(window_, kRetryTimer, kRetryDelayMs);
        return;
    }
    EndAttempt(kStatusFailed);
    ++state_.flashes;
    Changed();
    // Only suggest another network type when the window offers one.
    app_.dialogs.MessageBox(window_,
                            state_.platformSelectorShown ? u"登录失败,请检查本地网络或尝试选择不同的网络类型再次进行登录"
                                                         : u"登录失败,请检查本地网络后再次进行登录",
                            kCaptionError, MB_OK | MB_ICONERROR);
}

void CWndLogin::OnConnected() {
    // The client check goes out before the login request on each connection. A guest login sends
    // only the MAC and disk serial.
    app_.loginHandler.SendClientCheck();
    SetStatus(kStatusLoggingIn);
    char mac[kMacTextSize];
    char serial[kDiskSerialSize];
    GetMacText(mac);
    GetDiskSerial(serial);
    // FieldText is bounded by the buffer size, so the text never reads past either array.
    const std::string_view macText = FieldText(mac, sizeof mac);
    const std::string_view serialText = FieldText(serial, sizeof serial);
    if (guestLogin_) {
        app_.loginHandler.SendGuestLogin(macText, serialText);
    } else {
        app_.loginHandler.SendAccountLogin(AccountNumberFromText(ToCodePage(state_.accountText)),
                                           ToCodePage(state_.password), macText, serialText);
    }
}

void CWndLogin::OnClosed() {
    // The end of a connection whose reply was taken already changes nothing.
    if (closingAfterTimeout_ || attemptCount_ == 0) return;
    // An unexpected close ends the sequence with an empty status line.
    EndAttempt(u"");
    Changed();
}

void CWndLogin::OnReceiveError() {
    if (attemptCount_ == 0) return;
    EndAttempt(kStatusFailed);
    ++state_.flashes;
    Changed();
}

void CWndLogin::OnLoginFailed(const LoginError& error) {
    if (!TakeReply()) return;
    EndAttempt(kStatusRefused);
    Changed();
    // The server's message is bounded by the size of its field.
    app_.dialogs.MessageBox(window_, ToWide(FieldText(error.message, sizeof error.message)), kCaptionError,
                            MB_OK | MB_ICONERROR);
}

// Returns false only when the program is ending, which stops OnLoginOk. A level of 0 or less means
// no update. A lower positive level starts the updater and lets the login go on. A compulsory
// level, or a nonzero error from StartUpdater, ends the program; the error case shows its number
// first.
bool CWndLogin::RunUpdater(const LoginResult& result) {
    const int level = UpdateLevel(ClientVersionText(result.clientVersion), ToCodePage(app_.config.localversion));
    if (level <= 0) return true;
    const bool compulsory = level >= kCompulsoryUpdateLevel;
    if (const int error = StartUpdater(app_.config, compulsory)) {
        app_.dialogs.MessageBox(
            window_,
            u"启动更新失败, 文件资源被破坏, 请重新从官网上下载最新版本客户端 error = " + Utf8ToWide(std::to_string(error)),
            kCaptionError, MB_OK | MB_ICONERROR);
        EndProgram();
        return false;
    }
    if (compulsory) {
        EndProgram();
        return false;
    }
    return true;
}

void CWndLogin::OnLoginOk(const LoginResult& result) {
    if (!TakeReply()) return;
    SetStatus(kStatusAccepted);
    // The updater check runs before anything is stored, so a compulsory update leaves no new saved
    // login.
    if (!RunUpdater(result)) return;
    loggingIn_ = false;
    FillCurrentUser(app_.currentUser, result);
    RememberLogin(result);
    // The user files are loaded again for the id the server returned, which for a guest is the
    // only id known.
    app_.LoadUserFiles(result.userId);
    const auto& pictures = app_.config.pictureServers;
    // The picture server follows the same netmode rule as auto-login. It is skipped when the list
    // is too short or no starter is set.
    const std::size_t picture = app_.userEnv.netmode == 2 ? 1 : 0;
    if (picture < pictures.size() && app_.startPictureClient) app_.startPictureClient(pictures[picture]);
    if (!app_.EnsureMainFrame()) {
        app_.dialogs.MessageBox(window_, u"加载大厅失败", kCaptionError, MB_OK | MB_ICONERROR);
        return;
    }
    Hide();
    app_.mainFrm->ShowAfterLogin();
}

// A guest is recorded in memory with an empty password and mode 0, but is never written to the
// saved-accounts file.
void CWndLogin::RememberLogin(const LoginResult& result) {
    SavedLogin& saved = app_.savedLogin;
    saved.accountNumber = result.userId;
    if (guestLogin_) {
        saved.SetPassword("");
        saved.rememberMode = 0;
    } else {
        const std::string sent = LoginPasswordText(ToCodePage(state_.password));
        // The buffer is zeroed before the copy, so a shorter password leaves no bytes of an
        // earlier one.
        app_.currentUser.loginPassword.fill('\0');
        sent.copy(app_.currentUser.loginPassword.data(), sent.size());
        saved.SetPassword(sent);
        saved.rememberMode = state_.autoLogin ? 2 : state_.rememberPassword ? 1 : 0;
    }
    // The copy is taken after the password is set, so room entry sees it too.
    app_.roomEntryUser = app_.currentUser;
    saved.autoLine = 0;
    saved.level = result.level;
    saved.profileCode = result.profileCode;
    saved.loggedIn = 1;
    app_.loggedIn = true;
    if (!guestLogin_) {
        // The password is kept whatever the mode; the mode decides whether
        // the login window fills it in later.
        app_.data.savedAccounts.PutFront(saved);
        app_.data.savedAccounts.Write(app_.SavedAccountsPath());
        FillAccountList();
    }
}

void CWndLogin::ResetForSwitch() {
    EndAttempt(u"");
    // EndAttempt leaves this flag alone, so it is cleared here to keep a stale time-out from
    // muting the next OnClosed.
    closingAfterTimeout_ = false;
    state_.rememberPassword = state_.autoLogin = false;
    state_.password.clear();
    Changed();
}

void CWndLogin::EndProgram() {
    // The main frame is destroyed before this window, then the loop quits with code 0.
    if (app_.mainFrm) app_.mainFrm->Destroy();
    if (app_.loop.IsWindow(window_)) app_.loop.DestroyWindow(window_);
    state_.visible = false;
    Changed();
    app_.Quit(0);
}

void CWndLogin::SetStatus(const char16_t* status) {
    state_.status = status;
    Changed();
}

void CWndLogin::Changed() {
    // onChanged may be unset; changes are then simply not reported.
    if (onChanged) onChanged();
}

}  // namespace zv
