#pragma once
// The room's state record: what the room window owns and every controller of
// the room works on (the visit's state, the users and their list, closed
// friends, the room information and the lines of the chat views), with the
// few things the room asks of the main frame.
#include <cstdint>
#include <functional>
#include <string>

#include "room/room_information.h"
#include "room/session/room_env.h"
#include "room/session/room_lines.h"
#include "room/user_list/closed_friends.h"
#include "room/user_list/entry_lines.h"
#include "room/user_list/room_user_list.h"
#include "room/user_list/wnd_user_list.h"

namespace zv {

enum RoomState : int { kRoomIdle = 0, kRoomActive = 1, kRoomReconnecting = 2 };

// Timers of the room window.
enum RoomTimer : unsigned {
    kKeepAliveTimer = 1301,
    kReconnectTimer = 1302,
    kSealTimer = 1303,
    kRepaintTimer = 1304,
};

struct RoomWindowState {
    bool visible = false;
    bool enabled = false;
    int layoutStyle = 1;  // 1..3
    std::uint32_t platformId = 0;
    bool joined = false;  // a join reply came during this visit
    std::u16string roomName;
    std::u16string caption;
    bool favourite = false;
    unsigned flashes = 0;
    unsigned raises = 0;
    int roomState = kRoomIdle;
    bool closing = false;
    int reconnectAttempts = 0;
    std::uint32_t entryTime = 0;  // the loop's tick at the join reply
    bool suppressInvitations = false;
};

// What the room asks of the main frame, which it fills.
struct RoomFrameHooks {
    // Connects again for reconnect attempt `attempt` (0 first), choosing the server.
    std::function<void(int attempt)> reconnect;
    std::function<void(unsigned command)> command;        // caption commands acting on the frame
    std::function<void(std::uint16_t code)> joinFailed;   // a server error while joining
    // The own user is out of the room: back to the lobby and, by reason, a message.
    std::function<void(std::uint32_t number, int reason)> removed;
    // Leave the room and log out to the login window with `number` (a "logout://" link).
    std::function<void(std::uint32_t number)> logOut;
    // The server saved the own information (event 30), now in the own record.
    std::function<void(const RoomUser& own)> ownInfoSaved;
};

// What the room's media part does at the visit's moments (filled by the room window).
struct RoomMediaHooks {
    std::function<void()> start;          // the room started: engine up, the own media state sent
    std::function<void()> stop;           // the room closes
    std::function<void()> leaveChannel;   // before a channel change: every holder's media stopped
    std::function<void()> listComplete;   // the user list is complete (or the channel changed)
    std::function<void(std::uint32_t userId)> userLeft;
};

// Reasons of a removal as the main frame shows them.
enum RemovedReason : int { kRemovedQuietly = -1, kRemovedNetwork = 0, kRemovedKicked = 1, kRemovedElsewhere = 701 };

struct RoomContext {
    explicit RoomContext(const RoomEnv& environment);

    // A system line (text slot 8), a line of any text slot, and any line for the public view.
    void SystemLine(const std::u16string& text);
    void SlotLine(int slot, const std::u16string& text);
    void AppendPublic(const std::u16string& html);
    EntryLineContext LineContext() const;
    std::u16string Folder() const;
    // The room name and the welcome caption from the room information.
    void RenewCaption();
    void Changed();

    RoomEnv env;
    WindowId window = 0;
    RoomWindowState state;
    RoomInformation info;
    RoomUserList users;
    CWndUserList userList;
    ClosedFriends friends;
    RoomLines lines;
    RoomFrameHooks frame;
    RoomMediaHooks media;
    std::function<void()> onChanged;
};

}  // namespace zv
