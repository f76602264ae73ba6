// The room requests, each laid out at its packet offsets on a RoomRequest.
#include <algorithm>
#include <vector>

#include "net/caccclient_socket.h"
#include "net/client_check.h"
#include "room/room_request.h"
#include "room/room_svr_client_handler.h"

namespace zv {
namespace {

// Width passed to the scramble in the join, room-info and password-change requests.
constexpr std::size_t kPasswordWidth = 32;
// The password-change fields are 34 bytes wide, but only their first 32 are scrambled.
constexpr std::size_t kPasswordFieldWidth = 34;  // password change and bank fields
// The manager ids start at this offset, so a list of n ids makes a packet of 90 + 4n bytes.
constexpr std::size_t kManagerListHead = 90;
constexpr std::uint8_t kManagerListKind = 3;
constexpr std::size_t kGroupGiftTextMax = 40;  // including the NUL

// Views the whole 32-byte array; Text then stops at its first NUL, so a full unterminated array
// yields 31 bytes.
std::string_view Stored(const std::array<char, 32>& field) { return {field.data(), field.size()}; }

}  // namespace

// Every RoomRequest-based builder sends through here. The group gift and client check write to the
// socket directly.
void CRoomSvrClientHandler::Send(const RoomRequest& request) {
    socket_.Send(request.data(), static_cast<int>(request.size()));
}

void CRoomSvrClientHandler::SendJoinRoom() {
    // 124 bytes: ids at 12, 16, 20 and 120, with the two 32-byte password fields at 56 and 88.
    RoomRequest r(kJoinRoom, 124, loop_.TickCount());
    r.Put(12, join_.userId).Put(16, join_.roomId).Put(20, join_.entryFlags).Put(120, join_.entryParam);
    // Text must come before Scramble; the scramble then covers all 32 bytes, padding included.
    r.Text(56, kPasswordWidth, Stored(join_.loginPassword)).Scramble(56, kPasswordWidth);
    r.Text(88, kPasswordWidth, Stored(join_.roomPassword)).Scramble(88, kPasswordWidth);
    Send(r);
}

void CRoomSvrClientHandler::SendRemoveUser(std::uint32_t targetId) {
    RoomRequest r(kRemoveUser, 28, loop_.TickCount());
    Send(r.Put(12, join_.roomId).Put(16, join_.ownId).Put(20, targetId));
}

void CRoomSvrClientHandler::SendChatMessage(const ChatRecord& head, std::string_view text) {
    // The text is cut before textLength is set, so the record's length always matches the bytes
    // sent.
    text = text.substr(0, kMaxChatText);
    ChatRecord record = head;
    record.textLength = static_cast<std::uint16_t>(text.size());
    // Header (12) + record + text. For example, 10 text bytes give 12 + sizeof record + 10.
    RoomRequest r(kChatMessage, 12 + sizeof record + text.size(), loop_.TickCount());
    Send(r.Bytes(12, &record, sizeof record).Bytes(12 + sizeof record, text.data(), text.size()));
}

void CRoomSvrClientHandler::SendGift(const GiftRecord& gift) {
    RoomRequest r(kSendGift, 12 + sizeof gift, loop_.TickCount());
    Send(r.Bytes(12, &gift, sizeof gift));
}

void CRoomSvrClientHandler::SendUpdateUserInfo(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t vestColor,
                                               std::uint8_t gender, std::string_view nickname,
                                               std::string_view signature) {
    // 121 bytes: the nickname field spans 25..56 and the signature field 57..120.
    RoomRequest r(kUpdateUserInfo, 121, loop_.TickCount());
    r.Put(12, roomId).Put(16, ownId).Put(20, vestColor).Put(24, gender);
    Send(r.Text(25, 32, nickname).Text(57, 64, signature));
}

void CRoomSvrClientHandler::SendUploadRoomInfo(const RoomInfoRecord& info) {
    RoomRequest r(kUploadRoomInfo, 12 + sizeof info, loop_.TickCount());
    r.Bytes(12, &info, sizeof info);
    // The password's offset in the record is shifted by the 12-byte header.
    if (info.passwordChanged & 1) r.Scramble(12 + offsetof(RoomInfoRecord, password), kPasswordWidth);
    Send(r);
}

void CRoomSvrClientHandler::SendManagerList(std::uint8_t type, std::uint32_t roomId, std::uint32_t channelId,
                                            std::string_view channelName, std::uint16_t count,
                                            std::span<const std::uint32_t> ids) {
    RoomRequest r(type, kManagerListHead + 4 * ids.size(), loop_.TickCount());
    // The kind byte at 16 leaves the channel id unaligned at 17. The name field covers 21..52, and
    // the 16-bit count sits at 88.
    r.Put(12, roomId).Put(16, kManagerListKind).Put(17, channelId).Text(21, 32, channelName).Put(88, count);
    Send(r.Bytes(kManagerListHead, ids.data(), ids.size_bytes()));
}

void CRoomSvrClientHandler::SendUploadManagerList(std::uint32_t roomId, std::uint32_t channelId,
                                                  std::string_view channelName, std::span<const std::uint32_t> ids) {
    // The count sent equals the number of ids sent after the cap.
    ids = ids.first(std::min(ids.size(), kMaxManagers));
    SendManagerList(kUploadManagerList, roomId, channelId, channelName, static_cast<std::uint16_t>(ids.size()), ids);
}

void CRoomSvrClientHandler::SendRequestManagerList(std::uint32_t roomId, std::uint32_t channelId,
                                                   std::string_view channelName, std::uint16_t shownCount) {
    // No ids follow, so the packet is 90 bytes; the count field carries shownCount instead.
    SendManagerList(kRequestManagerList, roomId, channelId, channelName, shownCount, {});
}

void CRoomSvrClientHandler::SendUploadNotice(std::uint32_t roomId, std::uint16_t slot, std::string_view text) {
    // The length field counts one byte past the text: "hi" gives length 3 and a 23-byte packet,
    // whose last byte is not written by this call.
    text = text.substr(0, std::min(text.find('\0'), kMaxNoticeText - 1));
    const auto length = static_cast<std::uint16_t>(text.size() + 1);
    RoomRequest r(kUploadNotice, 20 + length, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, slot).Put(18, length).Bytes(20, text.data(), text.size()));
}

void CRoomSvrClientHandler::SendUploadRoomState(std::uint32_t roomId, std::uint32_t roomSwitches) {
    RoomRequest r(kUploadRoomState, 20, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, roomSwitches));
}

void CRoomSvrClientHandler::SendConnectRecord(std::uint8_t type, std::uint32_t roomId, std::uint32_t requesterId,
                                              std::uint32_t holderId, std::uint8_t op) {
    // 25 bytes, ending with the op byte at 24.
    RoomRequest r(type, 25, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, requesterId).Put(20, holderId).Put(24, op));
}

void CRoomSvrClientHandler::SendConnectPrivate(std::uint32_t roomId, std::uint32_t requesterId,
                                               std::uint32_t holderId, std::uint8_t op) {
    SendConnectRecord(kConnectPrivate, roomId, requesterId, holderId, op);
}

void CRoomSvrClientHandler::SendAcceptConnect(std::uint32_t roomId, std::uint32_t requesterId,
                                              std::uint32_t holderId) {
    // Accept and refuse always send op 1; only the type tells them apart.
    SendConnectRecord(kAcceptConnect, roomId, requesterId, holderId, 1);
}

void CRoomSvrClientHandler::SendRefuseConnect(std::uint32_t roomId, std::uint32_t requesterId,
                                              std::uint32_t holderId) {
    SendConnectRecord(kRefuseConnect, roomId, requesterId, holderId, 1);
}

void CRoomSvrClientHandler::SendSetMic(const MicChange& change) {
    RoomRequest r(kSetMic, 12 + sizeof change, loop_.TickCount());
    Send(r.Bytes(12, &change, sizeof change));
}

void CRoomSvrClientHandler::SendMediaState(std::uint32_t roomId, std::uint32_t ownId, std::uint8_t audio,
                                           std::uint8_t video) {
    // 24 bytes: audio at 20, video at 21, and 22..23 left unwritten.
    RoomRequest r(kMediaState, 24, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, ownId).Put(20, audio).Put(21, video));
}

void CRoomSvrClientHandler::SendChangeNickname(std::uint32_t roomId, std::uint32_t ownId, std::string_view nickname) {
    // 52 = 20 + the 32-byte nickname field.
    RoomRequest r(kChangeNickname, 52, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, ownId).Text(20, 32, nickname));
}

void CRoomSvrClientHandler::SendChangeVestColor(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t vestColor) {
    SendRoomUserArgument(kChangeVestColor, roomId, ownId, vestColor);
}

void CRoomSvrClientHandler::SendListOperation(const ListOperationRecord& op) {
    RoomRequest r(kListOperation, 12 + sizeof op, loop_.TickCount());
    Send(r.Bytes(12, &op, sizeof op));
}

void CRoomSvrClientHandler::SendRoomUserArgument(std::uint8_t type, std::uint32_t roomId, std::uint32_t ownId,
                                                 std::uint32_t argument) {
    // Shared 24-byte form for requests whose argument is one 32-bit value after the room and own
    // ids.
    RoomRequest r(type, 24, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, ownId).Put(20, argument));
}

void CRoomSvrClientHandler::SendQueryIp(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t userId) {
    SendRoomUserArgument(kQueryIp, roomId, ownId, userId);
}

void CRoomSvrClientHandler::SendQuerySignature(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t userId) {
    SendRoomUserArgument(kQuerySignature, roomId, ownId, userId);
}

void CRoomSvrClientHandler::SendQueryLocation(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t userId) {
    SendRoomUserArgument(kQueryLocation, roomId, ownId, userId);
}

void CRoomSvrClientHandler::SendColourBar(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t addresseeId) {
    SendRoomUserArgument(kColourBar, roomId, ownId, addresseeId);
}

void CRoomSvrClientHandler::SendExchangePoints(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t points) {
    SendRoomUserArgument(kExchangePoints, roomId, ownId, points);
}

void CRoomSvrClientHandler::SendRoomUserTarget16(std::uint8_t type, std::uint32_t roomId, std::uint32_t ownId,
                                                 std::uint32_t targetId, std::uint16_t value) {
    // 28 bytes: the 16-bit value at 24, with 26..27 left unwritten.
    RoomRequest r(type, 28, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, ownId).Put(20, targetId).Put(24, value));
}

void CRoomSvrClientHandler::SendStampSeal(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t targetId,
                                          std::uint16_t sealId) {
    SendRoomUserTarget16(kStampSeal, roomId, ownId, targetId, sealId);
}

void CRoomSvrClientHandler::SendSetMute(std::uint32_t roomId, std::uint32_t ownId, std::uint32_t targetId,
                                        std::uint16_t mute) {
    SendRoomUserTarget16(kSetMute, roomId, ownId, targetId, mute);
}

void CRoomSvrClientHandler::SendRoomAndOwn(std::uint8_t type, std::uint32_t roomId, std::uint32_t ownId) {
    // The smallest form, 20 bytes: room id and own id only.
    RoomRequest r(type, 20, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, ownId));
}

void CRoomSvrClientHandler::SendAddFavourite(std::uint32_t roomId, std::uint32_t ownId) {
    SendRoomAndOwn(kAddFavourite, roomId, ownId);
}

void CRoomSvrClientHandler::SendRemoveFavourite(std::uint32_t roomId, std::uint32_t ownId) {
    SendRoomAndOwn(kRemoveFavourite, roomId, ownId);
}

// Uses whatever own id the join parameters hold when it is called.
void CRoomSvrClientHandler::SendKeepAlive() { SendRoomAndOwn(kKeepAlive, join_.roomId, join_.ownId); }

void CRoomSvrClientHandler::SendChangePassword(std::uint32_t roomId, std::uint32_t ownId, std::uint8_t kind,
                                               std::string_view oldPassword, std::string_view newPassword) {
    // 89 = 55 + the 34-byte new-password field.
    RoomRequest r(kChangePassword, 89, loop_.TickCount());
    r.Put(12, roomId).Put(16, ownId).Put(20, kind);
    r.Text(21, kPasswordFieldWidth, oldPassword).Text(55, kPasswordFieldWidth, newPassword);
    // Only kind 1 is scrambled; any other kind sends both passwords unchanged.
    if (kind == 1) r.Scramble(21, kPasswordWidth).Scramble(55, kPasswordWidth);
    Send(r);
}

void CRoomSvrClientHandler::SendOpenTreasureBox(std::uint32_t roomId, std::uint32_t ownId, std::string_view nickname) {
    RoomRequest r(kOpenTreasureBox, 52, loop_.TickCount());
    Send(r.Put(12, roomId).Put(16, ownId).Text(20, 32, nickname));
}

void CRoomSvrClientHandler::SendBankOperation(std::uint32_t ownId, std::uint32_t roomId, std::uint32_t value,
                                              std::string_view password) {
    // 58 = 24 + 34. The password is never passed through Scramble.
    RoomRequest r(kBankOperation, 58, loop_.TickCount());
    Send(r.Put(12, ownId).Put(16, roomId).Put(20, value).Text(24, kPasswordFieldWidth, password));
}

void CRoomSvrClientHandler::SendSwitchChannel(std::uint32_t channelId) {
    RoomRequest r(kSwitchChannel, 28, loop_.TickCount());
    // The own id comes before the room id here, the reverse of the join request's order.
    Send(r.Put(12, join_.ownId).Put(16, join_.roomId).Put(20, join_.entryFlags).Put(24, channelId));
}

void CRoomSvrClientHandler::SendClientCheck() {
    // A fixed record sent as is, without a RoomRequest.
    const RoomClientCheck check = BuildRoomClientCheck(loop_.TickCount(), NewCheckWord());
    socket_.Send(&check, sizeof check);
}

void CRoomSvrClientHandler::SendGroupGift(std::uint32_t roomId, std::uint32_t ownChannel, std::uint32_t giftId,
                                          std::uint8_t recipientClass, std::uint32_t ownId,
                                          std::span<const std::uint32_t> receivers, std::string_view message) {
    // An empty receiver list sends nothing at all.
    if (receivers.empty()) return;
    message = message.substr(0, std::min(message.find('\0'), kGroupGiftTextMax - 1));
    // Counts the NUL, so "hey" gives 4. An empty message gives 0, and no text bytes follow the
    // length byte.
    const std::uint8_t textLength = message.empty() ? 0 : static_cast<std::uint8_t>(message.size() + 1);
    // Variable length, built on the heap: the fixed part, the ids, one length byte, the text.
    std::vector<std::uint8_t> packet(38 + 4 * receivers.size() + textLength);
    BeginPacket(packet.data(), packet.size(), kGroupGift, loop_.TickCount());
    auto put = [&packet](std::size_t offset, const void* data, std::size_t n) {
        std::memcpy(packet.data() + offset, data, n);
    };
    // A constant 1 written at offset 24.
    const std::uint32_t one = 1;
    const auto count = static_cast<std::uint32_t>(receivers.size());
    put(12, &roomId, 4);
    put(16, &ownChannel, 4);
    put(20, &giftId, 4);
    put(24, &one, 4);
    put(28, &recipientClass, 1);
    put(29, &ownId, 4);
    put(33, &count, 4);
    // The ids start at the unaligned offset 37, right after the count.
    put(37, receivers.data(), receivers.size_bytes());
    const std::size_t textAt = 37 + receivers.size_bytes();
    packet[textAt] = textLength;
    put(textAt + 1, message.data(), message.size());
    socket_.Send(packet.data(), static_cast<int>(packet.size()));
}

void CRoomSvrClientHandler::SendInviteToChannel(std::uint32_t ownId, std::uint32_t targetId, std::uint32_t roomId,
                                                std::uint32_t channelId) {
    RoomRequest r(kInviteToChannel, 28, loop_.TickCount());
    Send(r.Put(12, ownId).Put(16, targetId).Put(20, roomId).Put(24, channelId));
}

void CRoomSvrClientHandler::SendInviteAnswer(const InviteRecord& invitation, bool refused) {
    // Copies the invitation's ids, then overwrites only the refused flag and the three bytes in
    // zero.
    InviteRecord answer = invitation;
    answer.refused = refused ? 1 : 0;
    answer.zero[0] = answer.zero[1] = answer.zero[2] = 0;
    RoomRequest r(kInviteAnswer, 12 + sizeof answer, loop_.TickCount());
    Send(r.Bytes(12, &answer, sizeof answer));
}

}  // namespace zv
