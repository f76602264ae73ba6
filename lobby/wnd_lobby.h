#pragma once
// CWndLobby: the window the user sees between login and room. It shows the
// site's pages in its web view, turns room links into a RoomEntryRequest for
// the main frame, waits for the room connection, enters a room from the
// auto-join list, and carries the page, window and network-line buttons.
// The Qt view paints `State()` and forwards input and navigations.
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>

#include "lobby/room_entry_request.h"
#include "net/head_image_store.h"
#include "platform/window_runtime.h"
#include "room/room_messages.h"

namespace zv {

class IDialogs;
class LevelTable;
struct GlobalConfig;

enum LobbyControl : unsigned {
    IDC_LOBBY_ROOMLIST = 1020,
    IDC_LOBBY_PAY = 1021,
    IDC_LOBBY_USER = 1022,
    IDC_LOBBY_TOP10 = 1023,
    IDC_LOBBY_MYPAGE = 1024,
    IDC_LOBBY_AGENT = 1025,
    IDC_LOBBY_MINIMIZE = 1027,
    IDC_LOBBY_MAXIMIZE = 1028,
    IDC_LOBBY_CLOSE = 1029,
    IDC_LOBBY_USERMENU = 1035,
    IDC_LOBBY_BACKROOM = 1036,
    IDC_LOBBY_NETLINE = 1043,
    IDC_LOBBY_VIP = 1044,
    IDC_LOBBY_WEBVIEW = 1051,
    // Items of the user menu.
    ID_LOBBY_SWITCH_NAME = 32801,
    ID_LOBBY_PERSONAL = 32802,
};

enum LobbyMessage : unsigned {
    UM_LOBBY_REFRESH = 1148,
    UM_LOBBY_CONNECT_TIMEOUT = 8224,
};

// The logged-in user as the lobby shows it.
struct LobbyUser {
    std::uint32_t userId = 0;
    std::u16string nickname;
    std::string password;  // the login password text, code-page bytes
    std::uint32_t level = 0;
    std::int32_t gender = 0;
};

struct LobbyState {
    std::u16string nameLabel = u"用户名：";
    std::u16string levelLabel = u"等级：";
    std::u16string versionLabel;
    QImage headImage;
    // The web view loads `url` whenever `navigations` grows.
    std::u16string url;
    unsigned navigations = 0;
    bool webViewSilent = false;
    bool webViewVisible = false;
    bool waitVisible = false;
    bool personalSettingsEnabled = false;  // the user menu's "个人设置"
    unsigned flashes = 0;
};

class CWndLobby final : public IWindowProc {
public:
    static constexpr unsigned kWaitTimer = 1012;
    static constexpr unsigned kWaitMs = 5000;
    static constexpr unsigned kShowViewTimer = 1027;
    static constexpr unsigned kShowViewMs = 1000;
    static constexpr int kGuestNoticeSlot = 9;  // the text slot of the guest's personal-settings notice

    struct Services {
        MessageLoop& loop;
        IDialogs& dialogs;
        const GlobalConfig& config;
        const LevelTable& levels;
        HeadImageStore* images = nullptr;
    };

    explicit CWndLobby(const Services& services);
    ~CWndLobby();

    // Creates the window under `mainFrame`, subscribes to head-picture changes
    // and shows the room list.
    void Create(WindowId mainFrame);
    WindowId Window() const { return window_; }
    const LobbyState& State() const { return state_; }
    std::function<void()> onChanged;
    // What the lobby cannot do itself, supplied by its owner.
    std::function<void()> showLogout;
    std::function<void()> showNetLine;
    std::function<void()> showPersonalSettings;
    // A line of text slot `slot` into the joined room's public chat.
    std::function<void(int slot, const std::u16string& text)> roomTextLine;
    std::function<void()> closeRoomConnection;

    // After every login: labels, the own head picture, the room list.
    void SetUser(const LobbyUser& user);
    void SetInRoom(bool inRoom);

    // Every navigation of the web view; true cancels it.
    bool OnBeforeNavigate(const std::u16string& url, const std::u16string& targetFrame);
    void OnDocumentComplete();
    // The web view could not take the address.
    void OnNavigateRefused();
    void Navigate(const std::u16string& url);

    // The room entry ends (joined, refused, connection broken): the main frame calls this.
    void EndWait();
    // The main frame moved on to the next room server: the wait shows and starts again, keeping its count.
    void RestartWait();
    // A connect time-out, or a connection failure the main frame reports.
    void OnWaitTimeout();
    // The wait window's cancel button.
    void CancelWait();
    // The auto-join list has been downloaded.
    void AutoJoin();

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

    int waitCounter() const { return waitCounter_; }
    const std::u16string& lastUrl() const { return lastUrl_; }

private:
    void OnCommand(unsigned id);
    // "个人设置": the window for a member, a notice in the room's chat for a guest.
    void OnPersonalSettings();
    void ShowRoomList();
    void EnterRoom(const RoomEntryRequest& request);
    bool HideAllowed() const;
    void UpdateLabels();
    void Changed();

    Services s_;
    WindowId window_ = 0;
    WindowId mainFrame_ = 0;
    LobbyState state_;
    LobbyUser user_;
    HeadImageEntry own_;
    bool inRoom_ = false;
    int waitCounter_ = 0;
    std::u16string lastUrl_;
};

}  // namespace zv
