/*
 * Connects the room's state to the chat module. RoomChat answers the chat's IChatRoom questions by
 * converting RoomUser entries from the room's user list into ChatUser values, and it stores the
 * chat's output among the room's lines. Event copies from the room window are decoded here into a
 * ChatMessage, seal values or broadcast text, then passed to DispatchChat, the seal manager or
 * RenderBroadcastEvent. Outgoing messages are packed back into ChatRecord headers and sent through
 * the room's handler. Start fills the context's folder and speaker price, which the context then
 * carries.
 */
#include "room/window/room_chat.h"

#include "chat/broadcast_lines.h"
#include "chat/chat_dispatch.h"
#include "platform/code_page.h"
#include "room/session/copy_read.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

// Copies only the fields the chat uses and turns the room role into the chat's signed rank. Each
// call builds a new value, so later changes to the RoomUser do not reach a ChatUser already made.
ChatUser ChatUserOf(const RoomUser& u) {
    return ChatUser{.id = u.userId,
                    .level = u.level,
                    .userFlags = u.userFlags,
                    .rank = static_cast<std::int32_t>(u.roomRole),
                    .channelId = u.channelId,
                    .sealId = u.sealId,
                    .sealExpiry = u.sealExpiry,
                    .nickname = u.nickname};
}

}  // namespace

// renderer_, sender_ and seals_ all take context_, and context_ takes clock_, so these members
// must stay declared in this order. The folder and speaker price are filled in later, by Start.
RoomChat::RoomChat(RoomContext& room)
    : room_(room),
      context_{room.env.texts, room.env.levels, PlatformRegistry::Get(), 0, room.env.userEnv, {}, clock_, *this},
      renderer_(context_, *this),
      sender_(context_, *this, [this](const ChatMessage& m) { renderer_.RenderChatLine(m); }),
      seals_(context_, *this) {}

// Reads the folder and speaker price on every call. The emotion table loads only when it is still
// empty, so a second Start keeps the entries already loaded.
void RoomChat::Start() {
    context_.folder = room_.Folder();
    context_.speakerPrice = room_.env.config.xialaba;
    if (emotions_.Entries().empty()) emotions_.Load(room_.env.config.programDirectory);
}

// The fixed-size name fields are cut at their field size by FieldText before they become strings.
// The flag byte becomes a bool through a nonzero test.
void RoomChat::OnChat(const std::uint8_t* copy) {
    const ChatRecord head = CopyAt<ChatRecord>(copy, 0);
    ChatMessage m{.roomId = head.roomId,
                  .platformId = head.platformId,
                  .senderId = head.senderId,
                  .targetId = head.targetId,
                  .kind = head.kind,
                  .isPrivate = head.isPrivate != 0,
                  .senderName = std::string(FieldText(head.senderName, sizeof head.senderName)),
                  .targetName = std::string(FieldText(head.targetName, sizeof head.targetName)),
                  .senderLevel = head.senderLevel};
    // The text begins right after the header: with a header of N bytes, the first text byte is at
    // copy + N, and textLength bytes are taken.
    m.text.assign(reinterpret_cast<const char*>(copy) + sizeof head, head.textLength);
    DispatchChat(context_, *this, renderer_, sender_, std::move(m));
}

// Reads a uint32 at offset 4, a uint32 at offset 8 and a uint16 at offset 12. Bytes 0 to 3 are not
// read.
void RoomChat::OnSeal(const std::uint8_t* copy) {
    seals_.OnSealEvent(CopyAt<std::uint32_t>(copy, 4), CopyAt<std::uint32_t>(copy, 8), CopyAt<std::uint16_t>(copy, 12));
}

// Layout: kind as a uint16 at 0, length as a uint16 at 2, and text from offset 4. For example, a
// length of 5 gives a view over bytes 4 to 8.
void RoomChat::OnMarquee(const std::uint8_t* copy) {
    RenderBroadcastEvent(context_, CopyAt<std::uint16_t>(copy, 0),
                         std::string_view(reinterpret_cast<const char*>(copy) + 4, CopyAt<std::uint16_t>(copy, 2)));
}

// The hook fires only when the user is no longer in the list. A removal event for a user still
// listed therefore leaves the chat bar's addressee alone.
void RoomChat::OnUserLeft(std::uint32_t userId) {
    if (onUserLeft && !room_.users.Find(userId)) onUserLeft(userId);
}

// Anything but OK leaves the state untouched. On OK, the closing flag is set before the frame's
// logOut hook runs; without that hook, only the flag changes.
void RoomChat::LogOut(std::uint32_t number) {
    if (room_.env.dialogs.MessageBox(room_.window, u"是否退出当前房间,点击确定继续.", u"提示", MB_OKCANCEL) != IDOK)
        return;
    room_.state.closing = true;
    if (room_.frame.logOut) room_.frame.logOut(number);
}

std::uint32_t RoomChat::RoomId() const { return room_.info.roomId; }
std::u16string RoomChat::RoomName() const { return ToWide(room_.info.roomName); }
std::uint32_t RoomChat::RoomFlags() const { return room_.info.roomSwitches; }

// Own must return a reference, so the converted user is kept in the mutable own_. Each call
// overwrites it, and a reference taken earlier then shows the newest copy.
const ChatUser& RoomChat::Own() const {
    own_ = ChatUserOf(room_.users.Own());
    return own_;
}

std::optional<ChatUser> RoomChat::FindUser(std::uint32_t id) const {
    const RoomUser* u = room_.users.Find(id);
    return u ? std::optional<ChatUser>(ChatUserOf(*u)) : std::nullopt;
}

// Builds a full snapshot in the list's iteration order on each call.
std::vector<ChatUser> RoomChat::Users() const {
    std::vector<ChatUser> all;
    room_.users.ForEach([&](const RoomUser& u) { all.push_back(ChatUserOf(u)); });
    return all;
}

bool RoomChat::OwnHasPrivilege(int action) const {
    return HasPrivilege(room_.env.privileges, action, room_.users.Own());
}

bool RoomChat::OwnHasPrivilegeOver(int action, std::uint32_t userId) const {
    return HasPrivilegeOver(room_.env.privileges, action, &room_.users.Own(), room_.users.Find(userId));
}

// A zero own id never counts. Owner or deputy slots that hold zero therefore cannot match an own
// user whose id is still zero.
bool RoomChat::OwnHoldsRoomRank() const {
    const std::uint32_t own = room_.users.Own().userId;
    return own != 0 && (own == room_.info.ownerId || own == room_.info.deputyId1 || own == room_.info.deputyId2);
}

std::uint32_t RoomChat::OwnCoins() const { return room_.users.Own().coins; }

// Starts from a zero-initialised record, so fields not set here go out as zero. SetField writes
// the names into the fixed-size fields, and the text is handed to the handler separately from the
// header.
void RoomChat::SendChatMessage(const ChatMessage& m) {
    ChatRecord head{};
    head.roomId = m.roomId;
    head.senderId = m.senderId;
    head.targetId = m.targetId;
    head.kind = m.kind;
    head.isPrivate = m.isPrivate ? 1 : 0;
    SetField(head.senderName, sizeof head.senderName, m.senderName);
    SetField(head.targetName, sizeof head.targetName, m.targetName);
    head.senderLevel = m.senderLevel;
    room_.env.handler.SendChatMessage(head, m.text);
}

void RoomChat::SendColourBarRequest(std::uint32_t targetId) {
    room_.env.handler.SendColourBar(room_.info.roomId, room_.users.Own().userId, targetId);
}

void RoomChat::SendSeal(std::uint32_t userId, std::uint16_t sealNumber) {
    room_.env.handler.SendStampSeal(room_.info.roomId, room_.users.Own().userId, userId, sealNumber);
}

// An id not in the list is ignored. Otherwise the seal number and expiry are stored on the
// RoomUser and Changed announces the change.
void RoomChat::SetUserSeal(std::uint32_t userId, std::uint32_t sealNumber, std::uint32_t expiry) {
    RoomUser* u = room_.users.Find(userId);
    if (!u) return;
    u->sealId = sealNumber;
    u->sealExpiry = expiry;
    room_.Changed();
}

// Lines of kind kLineVerbatim keep their html exactly. Every other kind has its emotion codes
// replaced by images before the line is stored, with the view kept as an int.
void RoomChat::AppendLine(int kind, const std::u16string& html, ChatView view) {
    room_.lines.Append({kind, static_cast<int>(view), kind == kLineVerbatim ? html : emotions_.CodesToImages(html)});
}

// Broadcasts always go in as chat lines in the broadcast view, with their emotion codes replaced.
void RoomChat::AppendBroadcast(const std::u16string& html) {
    room_.lines.Append({kLineChat, kBroadcastView, emotions_.CodesToImages(html)});
}

// Flashing is a counter rather than a flag, so every request changes the state even when the
// previous one is still pending.
void RoomChat::FlashWindow() {
    ++room_.state.flashes;
    room_.Changed();
}

}  // namespace zv
