#pragma once
// The room connection's handler: connection events become synchronous
// messages to the main frame, each event a posted heap copy (room_events.h),
// and every request the client sends to the room server is built here.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "net/cacdef_process.h"
#include "platform/window_runtime.h"
#include "room/join_params.h"
#include "room/room_records.h"

namespace zv {

class CACCClientSocket;
class RoomRequest;

class CRoomSvrClientHandler final : public CACDefProcess {
public:
    CRoomSvrClientHandler(MessageLoop& loop, CACCClientSocket& socket, const JoinParams& join)
        : loop_(loop), socket_(socket), join_(join) {}

    void SetMainFrame(WindowId window) { mainFrame_ = window; }
    // True while a room window with its native window exists and is not idle;
    // events arriving otherwise are refused.
    void SetRoomOpen(std::function<bool()> roomOpen) { roomOpen_ = std::move(roomOpen); }

    void OnConnected() override;
    void OnConnectFailed() override;
    void OnClosed() override;
    void OnSocketError() override;
    void OnReceiveError() override;
    int OnPacket(const std::uint8_t* packet, int length, CACCClientSocket& socket) override;

    // Requests. The join, leave, keep-alive and channel-switch requests read
    // the join parameters and the own id; every other takes its arguments.
    void SendJoinRoom();
    // Leaving names the own id as target; kicking names the kicked user.
    void SendRemoveUser(std::uint32_t targetId);
    // The head's textLength is set from `text` (at most kMaxChatText bytes).
    void SendChatMessage(const ChatRecord& head, std::string_view text);
    void SendGift(const GiftRecord& gift);
    void SendUpdateUserInfo(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t vestColor, std::uint8_t gender,
                            std::string_view nickname, std::string_view signature);
    // The password is scrambled when bit 0 of passwordChanged is set.
    void SendUploadRoomInfo(const RoomInfoRecord& info);
    // At most kMaxManagers ids are sent.
    void SendUploadManagerList(std::uint32_t roomId, std::uint32_t channelId, std::string_view channelName,
                               std::span<const std::uint32_t> ids);
    void SendRequestManagerList(std::uint32_t roomId, std::uint32_t channelId, std::string_view channelName,
                                std::uint16_t shownCount);
    // The text is cut to kMaxNoticeText bytes, its NUL included.
    void SendUploadNotice(std::uint32_t roomId, std::uint16_t slot, std::string_view text);
    void SendUploadRoomState(std::uint32_t roomId, std::uint32_t roomSwitches);
    // op 1 asks to watch, 3 stops watching.
    void SendConnectPrivate(std::uint32_t roomId, std::uint32_t requesterId, std::uint32_t holderId, std::uint8_t op);
    void SendAcceptConnect(std::uint32_t roomId, std::uint32_t requesterId, std::uint32_t holderId);
    void SendRefuseConnect(std::uint32_t roomId, std::uint32_t requesterId, std::uint32_t holderId);
    void SendSetMic(const MicChange& change);
    void SendMediaState(std::uint32_t roomId, std::uint32_t ownId, std::uint8_t audio, std::uint8_t video);
    void SendChangeNickname(std::uint32_t roomId, std::uint32_t ownId, std::string_view nickname);
    void SendChangeVestColor(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t vestColor);
    void SendListOperation(const ListOperationRecord& op);
    void SendQueryIp(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t userId);
    void SendStampSeal(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t targetId, std::uint16_t sealId);
    void SendSetMute(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t targetId, std::uint16_t mute);
    void SendAddFavourite(std::uint32_t roomId, std::uint32_t ownId);
    void SendRemoveFavourite(std::uint32_t roomId, std::uint32_t ownId);
    void SendExchangePoints(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t points);
    // kind 1: login password, both fields scrambled; kind 2: bank password, plain.
    void SendChangePassword(std::uint32_t roomId, std::uint32_t ownId, std::uint8_t kind, std::string_view oldPassword,
                            std::string_view newPassword);
    void SendOpenTreasureBox(std::uint32_t roomId, std::uint32_t ownId, std::string_view nickname);
    void SendColourBar(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t addresseeId);
    // The bank password travels as typed.
    void SendBankOperation(std::uint32_t ownId, std::uint32_t roomId, std::uint32_t value, std::string_view password);
    void SendQuerySignature(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t userId);
    void SendQueryLocation(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t userId);
    void SendSwitchChannel(std::uint32_t channelId);
    void SendClientCheck();
    void SendKeepAlive();
    // Nothing is sent without receivers; the message is cut to 39 bytes.
    void SendGroupGift(std::uint32_t roomId, std::uint32_t ownChannel, std::uint32_t giftId, std::uint8_t recipientClass,
                       std::uint32_t ownId, std::span<const std::uint32_t> receivers, std::string_view message);
    void SendInviteToChannel(std::uint32_t ownId, std::uint32_t targetId, std::uint32_t roomId, std::uint32_t channelId);
    // Answers `invitation` (event 230) with its four ids.
    void SendInviteAnswer(const InviteRecord& invitation, bool refused);

private:
    void Notify(unsigned msg);
    void Send(const RoomRequest& request);
    void SendRoomUserArgument(std::uint8_t type, std::uint32_t roomId, std::uint32_t ownId, std::uint32_t argument);
    void SendRoomUserTarget16(std::uint8_t type, std::uint32_t roomId, std::uint32_t ownId, std::uint32_t targetId,
                              std::uint16_t value);
    void SendConnectRecord(std::uint8_t type, std::uint32_t roomId, std::uint32_t requesterId, std::uint32_t holderId,
                           std::uint8_t op);
    void SendManagerList(std::uint8_t type, std::uint32_t roomId, std::uint32_t channelId, std::string_view channelName,
                         std::uint16_t count, std::span<const std::uint32_t> ids);
    void SendRoomAndOwn(std::uint8_t type, std::uint32_t roomId, std::uint32_t ownId);

    MessageLoop& loop_;
    CACCClientSocket& socket_;
    const JoinParams& join_;
    WindowId mainFrame_ = 0;
    std::function<bool()> roomOpen_;
};

}  // namespace zv
