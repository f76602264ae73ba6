/*
 * Keeps the lobby's state for the Qt view and acts on its input: commands and timers arrive
 * through OnMessage, navigations through OnBeforeNavigate, and every change ends in Changed, which
 * calls onChanged. Room links become a RoomEntryRequest sent to the main frame; while it connects,
 * waitVisible shows and kWaitTimer time-outs are counted in waitCounter_. The main frame ends the
 * wait with EndWait or restarts it with RestartWait, and the user can drop it with CancelWait.
 */
#include "lobby/wnd_lobby.h"

#include <algorithm>
#include <array>

#include "config/global_config.h"
#include "config/tables/level_table.h"
#include "lobby/auto_join_list.h"
#include "lobby/lobby_link.h"
#include "outside/crypt/base64.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"

namespace zv {
namespace {

constexpr unsigned WM_COMMAND = 0x0111;
// Messages to the main frame.
constexpr unsigned UM_MINIMIZE = 1125;
constexpr unsigned UM_TOGGLE_MAXIMIZE = 1126;
constexpr unsigned UM_ENTER_ROOM = 1144;
constexpr unsigned UM_SHOW_ROOM = 2029;
constexpr unsigned UM_SWITCH_ACCOUNT = 8424;

// Levels allowed to enter a room invisibly.
constexpr std::array<std::uint32_t, 10> kHideLevels = {0x020, 0x120, 0x220, 0x320, 0x420,
                                                        0x520, 0x710, 0x740, 0x840, 0x940};

std::u16string Decimal(std::uint64_t v) { return Utf8ToWide(std::to_string(v)); }

}  // namespace

CWndLobby::CWndLobby(const Services& services) : s_(services) {}

CWndLobby::~CWndLobby() {
    if (window_) s_.loop.DestroyWindow(window_);
}

void CWndLobby::Create(WindowId mainFrame) {
    // A second Create keeps the first window and main frame.
    if (window_) return;
    mainFrame_ = mainFrame;
    window_ = s_.loop.CreateWindow(*this);
    if (s_.images) s_.images->SubscribeImageChanged(window_, UM_HEAD_IMAGE_CHANGED);
    state_.versionLabel = s_.config.localversion;
    ShowRoomList();
}

void CWndLobby::SetUser(const LobbyUser& user) {
    user_ = user;
    own_ = HeadImageEntry{user.userId, user.gender, 0};
    if (s_.images) state_.headImage = s_.images->GetLargeHeadImage(own_);
    state_.versionLabel = s_.config.localversion;
    UpdateLabels();
    Changed();
}

void CWndLobby::SetInRoom(bool inRoom) {
    inRoom_ = inRoom;
    state_.personalSettingsEnabled = inRoom;
    Changed();
}

void CWndLobby::UpdateLabels() {
    // Id 0 means no user is known yet, so the labels fall back to their bare captions.
    if (user_.userId == 0) {
        state_.nameLabel = u"用户名：";
        state_.levelLabel = u"等级：";
        return;
    }
    state_.nameLabel = user_.nickname + u"(" + Decimal(user_.userId) + u")";
    // A level missing from the table is shown as 未知.
    const LevelRow* level = s_.levels.Find(std::int32_t(user_.level));
    state_.levelLabel = u"等级：" + (level ? level->name : std::u16string(u"未知"));
}

bool CWndLobby::HideAllowed() const {
    return std::find(kHideLevels.begin(), kHideLevels.end(), user_.level) != kHideLevels.end();
}

bool CWndLobby::OnBeforeNavigate(const std::u16string& url, const std::u16string& targetFrame) {
    // True cancels the navigation: _blank targets are stopped, addresses without a room or hide
    // scheme pass, and every room or hide link is cancelled whether or not it enters a room.
    if (targetFrame.find(u"_blank") != std::u16string::npos) return true;  // no new windows from the lobby
    const std::string address = WideToUtf8(url);
    const bool room = address.find(kTryRoomScheme) != std::string::npos;
    // An address holding both schemes counts as a room link, so the hide right is checked only
    // when the room scheme is absent.
    const bool hide = !room && address.find(kTryHideScheme) != std::string::npos;
    if (!room && !hide) return false;
    if (hide && !HideAllowed()) {
        s_.dialogs.MessageBox(window_, u"你无权使用此功能", u"错误", MB_OK | MB_ICONERROR);
        return true;
    }
    if (state_.waitVisible) return true;  // an entry is already pending
    if (address.size() > kTryRoomScheme.size()) {
        // Flag 1 asks for an invisible entry and 0 for a normal one; a link that does not parse
        // does nothing.
        if (auto request = ParseRoomLink(std::string_view(address).substr(kTryRoomScheme.size()), hide ? 1 : 0))
            EnterRoom(*request);
    }
    return true;
}

void CWndLobby::EnterRoom(const RoomEntryRequest& request) {
    // The main frame receives a pointer to this local copy, valid until EnterRoom returns; a
    // non-zero answer means no wait starts.
    RoomEntryRequest copy = request;
    if (s_.loop.Send(mainFrame_, UM_ENTER_ROOM, 0, reinterpret_cast<LParam>(&copy)) != 0) return;
    state_.waitVisible = true;
    waitCounter_ = 0;
    s_.loop.SetTimer(window_, kWaitTimer, kWaitMs);
    Changed();
}

void CWndLobby::OnWaitTimeout() {
    s_.loop.KillTimer(window_, kWaitTimer);
    if (closeRoomConnection) closeRoomConnection();
    // The first time-out (counter 0 to 1) reports a socket error to the main frame, which may move
    // on and call RestartWait; the second (1 to 2) ends the entry through
    // UM_LOBBY_CONNECT_TIMEOUT.
    if (++waitCounter_ < 2) {
        s_.loop.Send(mainFrame_, UM_ROOM_SOCKET_ERROR);
        return;
    }
    s_.loop.Send(window_, UM_LOBBY_CONNECT_TIMEOUT);
}

void CWndLobby::EndWait() {
    s_.loop.KillTimer(window_, kWaitTimer);
    state_.waitVisible = false;
    Changed();
}

void CWndLobby::RestartWait() {
    // waitCounter_ is kept, so one more time-out after a restart gives the connect time-out.
    state_.waitVisible = true;
    s_.loop.SetTimer(window_, kWaitTimer, kWaitMs);
    Changed();
}

void CWndLobby::CancelWait() {
    s_.loop.KillTimer(window_, kWaitTimer);
    if (closeRoomConnection) closeRoomConnection();
    state_.waitVisible = false;
    Changed();
}

void CWndLobby::AutoJoin() {
    if (auto request = ReadAutoJoinList(s_.config.DataDirectory() / "autojoin.conf")) EnterRoom(*request);
}

void CWndLobby::Navigate(const std::u16string& url) {
    // An empty url reloads the last page; about:blank is shown but never remembered.
    const std::u16string target = url.empty() ? lastUrl_ : url;
    if (target != u"about:blank") lastUrl_ = target;
    state_.webViewSilent = true;
    state_.url = target;
    ++state_.navigations;
    // If no document-complete arrives within kShowViewMs (1000 ms), this timer calls
    // OnDocumentComplete anyway, so the view still shows.
    s_.loop.SetTimer(window_, kShowViewTimer, kShowViewMs);
    Changed();
}

void CWndLobby::OnDocumentComplete() {
    s_.loop.KillTimer(window_, kShowViewTimer);
    // Runs from both the load and the timer; only the first shows the view and notifies.
    if (state_.webViewVisible) return;
    state_.webViewVisible = true;
    Changed();
}

void CWndLobby::OnNavigateRefused() { s_.dialogs.MessageBox(window_, u"error", u"错误", MB_OK | MB_ICONERROR); }

void CWndLobby::ShowRoomList() {
    // User id and password travel as one Base64 string after the "?".
    const std::string query = "userid=" + std::to_string(user_.userId) + "&userpassword=" + user_.password;
    const std::string encoded = public_crypt::Base64Encode(query.data(), query.size());
    Navigate(s_.config.roomlist_page + u"?" + ToWide(encoded));
}

void CWndLobby::OnCommand(unsigned id) {
    const GlobalConfig& c = s_.config;
    switch (id) {
        case IDC_LOBBY_ROOMLIST: ShowRoomList(); break;
        case IDC_LOBBY_PAY:
        case IDC_LOBBY_VIP: s_.dialogs.OpenUrl(c.pay_page); break;
        case IDC_LOBBY_USER: s_.dialogs.OpenUrl(c.user_page); break;
        case IDC_LOBBY_TOP10: s_.dialogs.OpenUrl(c.top10_page); break;
        case IDC_LOBBY_MYPAGE: Navigate(c.my_page + u"?userid=" + Decimal(user_.userId)); break;
        case IDC_LOBBY_AGENT:
            // Level 0 users get no agent page; the same level marks a guest in OnPersonalSettings.
            if (user_.level != 0) s_.dialogs.OpenUrl(c.daili_page);
            break;
        case IDC_LOBBY_MINIMIZE: s_.loop.Send(mainFrame_, UM_MINIMIZE); break;
        case IDC_LOBBY_MAXIMIZE: s_.loop.Send(mainFrame_, UM_TOGGLE_MAXIMIZE); break;
        case IDC_LOBBY_CLOSE:
            if (showLogout) showLogout();
            break;
        case IDC_LOBBY_BACKROOM:
            if (inRoom_) s_.loop.Send(mainFrame_, UM_SHOW_ROOM);
            break;
        case IDC_LOBBY_NETLINE:
            if (showNetLine) showNetLine();
            break;
        case ID_LOBBY_SWITCH_NAME: s_.loop.Send(mainFrame_, UM_SWITCH_ACCOUNT); break;
        case ID_LOBBY_PERSONAL: OnPersonalSettings(); break;
        default: break;
    }
}

void CWndLobby::OnPersonalSettings() {
    // Does nothing outside a room, where the menu item is also disabled through
    // personalSettingsEnabled.
    if (!inRoom_) return;
    if (user_.level != 0) {
        if (showPersonalSettings) showPersonalSettings();
    } else if (roomTextLine) {
        roomTextLine(kGuestNoticeSlot, u" 对不起, 游客不能使用个人设置功能. 赶紧去注册一个会员吧! ");
    }
}

LResult CWndLobby::OnMessage(unsigned msg, WParam wParam, LParam) {
    switch (msg) {
        case WM_COMMAND: OnCommand(unsigned(wParam)); break;
        case WM_TIMER:
            if (wParam == kWaitTimer) OnWaitTimeout();
            if (wParam == kShowViewTimer) OnDocumentComplete();
            break;
        case UM_LOBBY_REFRESH: ShowRoomList(); break;
        case UM_LOBBY_CONNECT_TIMEOUT:
            state_.waitVisible = false;
            // flashes counts connect time-outs for the view.
            ++state_.flashes;
            Changed();
            s_.dialogs.MessageBox(window_, u"连接网络超时", u"提示", MB_OK | MB_ICONINFORMATION);
            break;
        case UM_HEAD_IMAGE_CHANGED:
            // Only a change to the user's own picture reloads it, and never while no user is set.
            if (s_.images && std::uint32_t(wParam) == own_.userId && own_.userId != 0) {
                state_.headImage = s_.images->GetLargeHeadImage(own_);
                Changed();
            }
            break;
        default: break;
    }
    return 0;
}

void CWndLobby::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
