#pragma once
// CRoomEntry: the main frame's part of a room visit. It takes a request to
// enter a room, asks the password, fills the join parameters, chooses the
// room server and connects, answers the connection's events, shows the
// join's failures, and leaves. The lobby's wait window and the frame's
// showing of lobby or room are reached through hooks.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "lobby/room_entry_request.h"
#include "net/caccclient_socket.h"
#include "room/room_relay.h"
#include "room/window/wnd_room.h"

namespace zv {

// Who enters: the login's account, its password as sent, its level and texts.
struct RoomEntrant {
    std::uint32_t userId = 0;
    std::array<char, 32> loginPassword{};
    std::uint32_t level = 0;
    std::string nickname;   // code-page bytes
    std::string signature;  // code-page bytes; renames send it back unchanged
};

// Results of Enter.
enum EnterRoomResult : int { kEnterRefused = -1, kEnterConnecting = 0, kEnterStayed = 1, kEnterAlreadyThere = 2 };

class CRoomEntry {
public:
    static constexpr unsigned kConnectAfterLeaveTimer = 1017;
    static constexpr unsigned kConnectAfterLeaveMs = 1000;

    CRoomEntry(CWndRoom& room, CACCClientSocket& socket, RoomRelay& relay);

    // The frame whose window gets the socket's events as `socketMessage` and the timer.
    void SetFrame(WindowId frame, unsigned socketMessage);

    // The lobby's wait window and its 5-second connect timer.
    struct LobbyWait {
        std::function<void()> end;      // hide it and stop the timer
        std::function<void()> restart;  // show it and restart the timer, keeping its count
        std::function<int()> runOut;    // how many waits ran out for this entry
    } wait;
    // The frame shows the room (join reply) or the lobby (leaving).
    std::function<void()> showRoom;
    std::function<void()> showLobby;
    // The login chose the network line automatically.
    std::function<bool()> automaticLine;
    // The password prompt (the skinned dialog in the program); the dialogs
    // service's prompt when unset.
    std::function<std::optional<std::u16string>()> askPassword;

    int Enter(const RoomEntryRequest& request, const RoomEntrant& who);
    void Connect();
    // The room window's reconnect attempt `attempt` (0 first).
    void Reconnect(int attempt);
    void OnTimer(unsigned id);

    void OnConnected();
    void OnConnectFailed();
    void OnSocketError();
    void OnClosed();
    void OnReceiveError();
    // The join reply reached the main frame.
    void OnJoined();
    // Event 5 while joining.
    void OnJoinFailed(std::uint16_t code);
    // The user leaves the room (its leave buttons, the frame's exit).
    void Leave();

    int ServerIndex() const { return serverIndex_; }

private:
    // A connect that failed: the next server, or the end of this entry.
    void RetryOrGiveUp(const char16_t* caption);
    void EndWait();
    void SetRoomPassword(const std::u16string& typed);
    std::optional<std::u16string> AskPassword();
    const RoomEnv& env() const { return room_.env(); }

    CWndRoom& room_;
    CACCClientSocket& socket_;
    RoomRelay& relay_;
    WindowId frame_ = 0;
    unsigned socketMessage_ = 0;
    int serverIndex_ = -1;
    int failedConnects_ = 0;
    bool asking_ = false;
};

}  // namespace zv
