#pragma once
// CMainFrm: the frame that stays hidden until the first login and then
// switches between the lobby and the room; it owns the tray icon and handles
// the ways a session ends. The Qt view paints `State()`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/auto_join_download.h"
#include "app/personal_setting_host.h"
#include "lobby/games/game_center.h"
#include "lobby/wnd_lobby.h"
#include "lobby/wnd_switch_net.h"
#include "platform/window_runtime.h"
#include "room/room_relay.h"
#include "room/window/room_entry.h"
#include "room/window/wnd_room.h"

namespace zv {

class AppContext;

enum MainFrameMessage : unsigned {
    UM_MINIMIZE = 1125,
    UM_TOGGLE_MAXIMIZE = 1126,
    UM_EXIT = 1127,
    UM_DRAG = 1128,  // lParam: the point the drag starts at
    UM_ENTER_ROOM = 1144,
    UM_BACK_TO_LOBBY = 1174,
    UM_ROOM_ENDED = 1175,  // wParam: number, lParam: reason
    UM_SHOW_LOBBY = 1176,
    UM_SHOW_ROOM = 2029,
    UM_ROOM_SOCKET = 6125,
    UM_AUTOJOIN_READY = 7131,
    UM_LEAVE_ROOM = 8324,
    UM_SWITCH_ACCOUNT = 8424,  // wParam: platform id
    UM_TRAY_CALLBACK = 0x8000 + 207,  // lParam: the mouse message
};

enum MainFrameCommand : unsigned {
    ID_TRAY_SHOW = 32778,
    ID_TRAY_ABOUT = 32779,
    ID_TRAY_EXIT = 32780,
};

// Mouse messages the tray callback carries.
enum TrayMouse : unsigned { WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203, WM_RBUTTONUP = 0x0205 };
// System commands of the frame (wParam of WM_SYSCOMMAND).
constexpr unsigned WM_SYSCOMMAND = 0x0112;
enum SysCommand : unsigned { SC_MAXIMIZE = 0xF030, SC_CLOSE = 0xF060 };

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FrameRect&) const = default;
};

struct MainFrameState {
    bool created = false;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;  // the frame's own maximise toggle
    int displayMode = 0;     // 0 none yet, 1 lobby, 2 room
    std::u16string caption;
    FrameRect rect;
    bool trayShown = false;
    std::u16string trayTip;
    bool aboutShown = false;
    unsigned flashes = 0;
    unsigned raiseRequests = 0;
    unsigned moveRequests = 0;  // a drag of the frame starts
    unsigned lobbyLogins = 0;   // the lobby was told a login happened
    unsigned autoJoinReady = 0; // the lobby was told to read the auto-join list
    unsigned roomRequests = 0;  // RoomEntryRequests the lobby handed over
    RoomEntryRequest lastRoomRequest;
};

class CMainFrm final : public IWindowProc {
public:
    static constexpr unsigned kPictureKeepAliveTimer = 1024;
    static constexpr unsigned kPictureKeepAliveMs = 30000;
    static constexpr unsigned kRoomConnectTimer = 1017;
    static constexpr int kMinWidth = 640;
    static constexpr int kMinHeight = 480;

    explicit CMainFrm(AppContext& app);
    ~CMainFrm();

    bool Create();
    void Destroy();
    WindowId Window() const { return window_; }
    const MainFrameState& State() const { return state_; }
    std::function<void()> onChanged;

    // After a login: caption, shown and raised, auto-join for guests, flash.
    void ShowAfterLogin();
    // The first tray menu item's title for the frame's present state.
    std::u16string TrayFirstItem() const;
    // The view reports what the user did to the frame directly.
    void OnMinimizedChanged(bool minimized);
    void OnAboutClosed();
    // The close-choice dialog's first choice: the client stays in the tray.
    void HideToTray();
    // The user moved the frame by its caption.
    void SetPosition(FrameRect rect) { state_.rect = rect; }
    // The desktop's work area, read when the view starts.
    void SetWorkArea(FrameRect area) { workArea_ = area; }

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

    AutoJoinDownload& autoJoin() { return autoJoin_; }
    RoomRelay& roomRelay() { return roomRelay_; }
    CWndRoom& room() { return room_; }
    CRoomEntry& roomEntry() { return roomEntry_; }
    CWndLobby& lobby() { return lobby_; }
    CWndSwitchNet& switchNet() { return switchNet_; }
    CWndPersonalSetting& personalSetting() { return personalSetting_; }
    CGameCenter& games() { return games_; }
    PersonalSettingHost& personalHost() { return personalHost_; }

private:
    void OnCommand(unsigned id);
    void OnTray(unsigned mouse);
    void Restore();
    // The login window is up (after 切换帐号): the last session stays out of sight.
    bool LoginShowing() const;
    void ToggleMaximize();
    void Exit();
    void CloseNow();
    void ShowLobby();
    void OnLoginPasswordChanged(const std::string& password);
    // The lobby, the personal settings and the next room entry take the saved texts.
    void OnOwnInfoSaved(const RoomUser& own);
    void OnRoomEnded(WParam number, LParam reason);
    void OnSwitchAccount(WParam platformId);
    LResult OnEnterRoom(const RoomEntryRequest* request);
    bool OnRoomConnection(unsigned msg);
    void OnRoomCommand(unsigned id);
    void ShowRoom();
    void Changed();

    AppContext& app_;
    WindowId window_ = 0;
    MainFrameState state_;
    FrameRect workArea_{0, 0, 1280, 800};
    FrameRect normalRect_;
    AutoJoinDownload autoJoin_;
    RoomRelay roomRelay_;
    CWndRoom room_;
    CRoomEntry roomEntry_;
    CWndLobby lobby_;
    CWndSwitchNet switchNet_;
    PersonalSettingHost personalHost_;
    CWndPersonalSetting personalSetting_;
    CGameCenter games_;
};

}  // namespace zv
