#pragma once
// What the main frame's relay needs of the room window: its numbered
// operations (RoomWindowMessage) and the few it calls by name.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/window_runtime.h"
#include "room/room_records.h"

namespace zv {

class IRoomWindow {
public:
    // The window exists and has its native window: only then is it told anything.
    virtual bool HasNativeWindow() const = 0;
    // In a room (joining, joined or reconnecting): room events are taken.
    virtual bool InRoom() const = 0;
    // One numbered operation; the copy belongs to the caller, valid during the call.
    virtual void OnRoomMessage(unsigned number, WParam wParam, LParam copy) = 0;
    // The server-error event's code (low 16 bits): a join failure, or the end of a reconnect.
    virtual void OnServerError(std::uint16_t code) = 0;
    virtual void OnGiftNotice(const GiftRecord& gift) = 0;
    virtual void OnInvitation(const InviteRecord& invitation) = 0;
    virtual void OnInvitationAnswer(const InviteRecord& answer) = 0;
    // The channel rows were rebuilt: the user list is laid out again.
    virtual void OnChannelRowsRebuilt() = 0;
    // An open room management window refreshes its channel choice.
    virtual void OnChannelNamesChanged() = 0;
    // A channel's manager list for the room management window.
    virtual void OnChannelManagers(const ManagerListRecord& head, std::span<const std::uint32_t> ids) = 0;

protected:
    ~IRoomWindow() = default;
};

}  // namespace zv
