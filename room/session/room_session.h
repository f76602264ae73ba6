#pragma once
// The room visit as the room window lives it: the join reply and the room's
// start, keep-alive, losing the connection and reconnecting, removals and
// kicks, channel switches with their passwords, invitations, favourites and
// leaving.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "room/room_records.h"
#include "room/session/room_context.h"
#include "room/session/room_user_events.h"

namespace zv {

class RoomSession {
public:
    static constexpr unsigned kKeepAliveMs = 5000;
    static constexpr unsigned kRepaintMs = 500;
    static constexpr unsigned kSealMs = 60000;
    static constexpr int kMaxReconnectAttempts = 11;

    RoomSession(RoomContext& room, RoomUserEvents& users) : room_(room), users_(users) {}

    // The password prompt of channel switches (the skinned dialog in the
    // program); the dialogs service's prompt when unset.
    std::function<std::optional<std::u16string>()> askPassword;

    void OnJoined(const std::uint8_t* payload, std::size_t size);
    void OnTimer(unsigned id);
    // Closed by the server or a receive error. False when the room was not
    // joined yet and the failure is reported (the main frame may add its text).
    bool OnConnectionLost(bool receiveError);
    // The connection is back while reconnecting.
    void StopReconnecting();
    // Event 15 for this room.
    void OnUserRemoved(std::uint32_t operatorId, std::uint32_t targetId, std::uint32_t reason);
    // Event 5 while reconnecting: the room ends with the server's text.
    void OnServerError(std::uint16_t code);

    void SwitchChannel(std::uint32_t channelId);
    void OnChannelSwitched(const std::uint8_t* copy);
    void Invite(std::uint32_t userId);
    void OnInvitation(const InviteRecord& invitation);
    void OnInvitationAnswer(const InviteRecord& answer);
    // The favourite button was pressed into `checked`.
    void ToggleFavourite(bool checked);
    void OnFavourite(bool isFavourite) {
        room_.state.favourite = isFavourite;
        room_.Changed();
    }
    // Close room: timers stopped, lists and dialogs cleared; unless
    // keepFriends the closed-friend list is saved first.
    void CloseRoom(bool keepFriends);
    // The own user is out: the room closes and the main frame shows why.
    void Removed(std::uint32_t number, int reason, bool saveFriends = true);

private:
    void StartRoom();
    void StopTimers();
    void Reconnect();
    bool ExemptFromChannelPasswords() const;
    bool PassChannelPassword(const ChannelRow& channel);
    void LeaveMicsForSwitch();
    std::optional<std::u16string> AskPassword();

    RoomContext& room_;
    RoomUserEvents& users_;
    std::map<std::uint32_t, std::string> channelPasswords_;  // typed right during this visit
};

}  // namespace zv
