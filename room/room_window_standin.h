#pragma once
// Stands in for the room window until it exists: takes every relayed room
// operation and keeps a copy of what came, so the session can be watched.
#include <cstdint>
#include <vector>

#include "room/room_window_port.h"

namespace zv {

class RoomWindowStandIn final : public IRoomWindow {
public:
    struct Received {
        unsigned number = 0;  // the room-window message, or 0 for a named operation
        WParam wParam = 0;
        std::vector<std::uint8_t> bytes;  // the copy's bytes this operation could read
    };

    bool HasNativeWindow() const override { return open; }
    bool InRoom() const override { return inRoom; }
    void OnRoomMessage(unsigned number, WParam wParam, LParam copy) override;
    void OnServerError(std::uint16_t code) override { serverErrors.push_back(code); }
    void OnGiftNotice(const GiftRecord& gift) override { giftNotices.push_back(gift); }
    void OnInvitation(const InviteRecord& invitation) override { invitations.push_back(invitation); }
    void OnInvitationAnswer(const InviteRecord& answer) override { answers.push_back(answer); }
    void OnChannelRowsRebuilt() override { ++channelLayouts; }
    void OnChannelNamesChanged() override { ++channelNameRefreshes; }
    void OnChannelManagers(const ManagerListRecord&, std::span<const std::uint32_t> ids) override {
        channelManagers.assign(ids.begin(), ids.end());
    }

    // Received operations with this number, oldest first.
    std::vector<const Received*> With(unsigned number) const;

    bool open = true;
    bool inRoom = true;
    std::vector<Received> received;
    std::vector<std::uint16_t> serverErrors;
    std::vector<GiftRecord> giftNotices;
    std::vector<InviteRecord> invitations;
    std::vector<InviteRecord> answers;
    std::vector<std::uint32_t> channelManagers;
    int channelLayouts = 0;
    int channelNameRefreshes = 0;
};

}  // namespace zv
