#pragma once
// CWndRoom: the room window's logic. A thin router: it owns the room's state
// (user list, closed friends, lines) and hands each message to the one
// controller of its concern. The view paints State(), the user list and the
// lines, and sends the window's commands.
#include <cstdint>
#include <functional>
#include <string>

#include "room/user_list/closed_friends.h"
#include "room/user_list/entry_lines.h"
#include "room/user_list/room_user_list.h"
#include "room/user_list/wnd_user_list.h"
#include "room/window/room_env.h"
#include "room/window/room_lines.h"

namespace zv {

// Commands of the room window's caption, numbered as their layout keys.
enum RoomWindowCommand : unsigned {
    IDC_ROOM_MINIMIZE = 32002,
    IDC_ROOM_MAXIMIZE = 32003,
    IDC_ROOM_CLOSE = 32004,
    IDC_ROOM_LOBBY = 32005,
    IDC_ROOM_LEAVE = 32006,
    IDC_ROOM_FAVOURITE = 32007,
};

enum RoomState : int { kRoomIdle = 0, kRoomActive = 1, kRoomReconnecting = 2 };

struct RoomWindowState {
    bool created = false;
    bool visible = false;
    bool enabled = false;
    int layoutStyle = 1;  // 1..3
    std::uint32_t platformId = 0;
    std::uint32_t roomId = 0;  // 0 until a join reply
    std::u16string roomName;
    std::u16string caption;
    bool favourite = false;
    unsigned flashes = 0;
    unsigned raises = 0;
    int roomState = kRoomIdle;
    bool closing = false;
    int reconnectAttempts = 0;
};

class CWndRoom final : public IWindowProc {
public:
    explicit CWndRoom(const RoomEnv& env);
    ~CWndRoom();

    bool Create();
    void Destroy();
    WindowId Window() const { return window_; }
    bool IsCreated() const { return window_ != 0; }

    // A fresh room visit: everything of the last one dropped.
    void Reset();
    void SetEntry(std::uint32_t platformId, int layoutStyle);
    void Show(bool visible);
    void Flash();
    void SetRoomState(int state);

    const RoomWindowState& State() const { return state_; }
    RoomUserList& users() { return users_; }
    CWndUserList& userList() { return userList_; }
    ClosedFriends& closedFriends() { return friends_; }
    const RoomLines& lines() const { return lines_; }
    RoomLines& lines() { return lines_; }
    const RoomEnv& env() const { return env_; }

    // The room joined: its number and name, the welcome line, which is also
    // the window's title.
    void Welcome(std::uint32_t roomId, const std::u16string& roomName);
    // A system line ("%s" of text slot 8) in the public view.
    void SystemLine(const std::u16string& text);

    // Users as the user events bring them (entries from users().Acquire()).
    // A user who entered: stored, listed, announced in the own channel.
    void OnUserEntered(RoomUser* entry);
    // One record of the user list; the own id updates the own entry.
    void OnUserListed(RoomUser* entry);
    // The list is complete: roles, layout, the entry lines of everybody listed.
    void OnUserListComplete();
    // A user left (or was kicked by `kickerId`, 0 for none).
    void OnUserLeft(std::uint32_t userId, std::uint32_t kickerId);

    // AddClosedFriend: the id joins the closed-friend list at once.
    void AddClosedFriend(std::uint32_t userId);
    // Close room: unless keepFriends, the closed-friend list is saved first.
    void CloseRoom(bool keepFriends);

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;
    std::function<void()> onChanged;
    // The caption's minimise, maximise, lobby and leave commands act on the
    // main frame, which this window fills.
    std::function<void(unsigned command)> onFrameCommand;

private:
    void OnCommand(unsigned id);
    EntryLineContext LineContext() const;
    void AppendPublic(const std::u16string& html);
    void AnnounceEntry(const RoomUser& user);
    void WireUserActions();
    void Changed();

    RoomEnv env_;
    WindowId window_ = 0;
    RoomWindowState state_;
    RoomUserList users_;
    CWndUserList userList_;
    ClosedFriends friends_;
    RoomLines lines_;
};

}  // namespace zv
