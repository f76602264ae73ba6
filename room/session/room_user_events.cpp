/*
 * Applies the server's user events to the shared RoomContext. Records go through Store into the
 * user table and the list window, and entries, leaves and kicks become public chat lines. A user
 * list ends only with a record of id 0, which runs the complete pass: roles are recomputed, the
 * list is relaid out and everyone listed is announced. Per-user replies update one stored user and
 * notify through Changed or a relayout, while queries are sent through the room handler.
 */
#include "room/session/room_user_events.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/code_page.h"
#include "room/session/copy_read.h"
#include "room/session/user_record.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

std::u16string Number(std::uint64_t n) { return Utf8ToWide(std::to_string(n)); }

// The text of a copy laid out as u32, user id, s16 length, text (length
// bytes, the last forced to 0 by the handler).
std::string_view LengthText(const std::uint8_t* copy) {
    const auto length = CopyAt<std::uint16_t>(copy, 8);
    return FieldText(copy + 12, length);
}

// Dotted form of a network-order address; without privilege 27 its last group is hidden.
std::u16string DottedAddress(std::uint32_t networkOrder, bool whole) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(&networkOrder);
    std::string text = std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]);
    text += whole ? "." + std::to_string(b[3]) : ".***";
    return Utf8ToWide(text);
}

}  // namespace

RoomUser* RoomUserEvents::Store(const RoomUserRecord& record, bool withListValue) {
    // Store lists and returns stored, the entry AddOrUpdate reports, not the entry acquired here.
    RoomUser* entry = room_.users.Acquire();
    FillFromRecord(*entry, record, withListValue);
    room_.users.Prepare(*entry);
    RoomUser* stored = nullptr;
    room_.users.AddOrUpdate(entry, stored);
    room_.userList.ListUser(*stored);
    return stored;
}

void RoomUserEvents::AnnounceEntry(const RoomUser& user) {
    const EntryLineContext c = room_.LineContext();
    for (const auto& line : AttributeLines(c, user)) room_.AppendPublic(line);
    // The setting hides only the level line; attribute lines still appear.
    if (!room_.env.userEnv.shiledinoutmsg) room_.AppendPublic(LevelLine(c, user, LevelLineForm::kEntering));
}

void RoomUserEvents::OnUserEntered(const RoomUserRecord& record) {
    if (record.userId == 0) return;
    RoomUser* user = Store(record, false);
    // The welcome text of the chat settings follows with the chat.
    if (room_.users.IsListed(*user) && user->channelId == room_.users.Own().channelId &&
        user != &room_.users.Own())
        AnnounceEntry(*user);
}

void RoomUserEvents::OnUserList(const UserListCount& count, const RoomUserRecord* records) {
    // Redraw waits for the whole event.
    room_.userList.SetRedraw(false);
    bool complete = false;
    for (std::uint32_t i = 0; i < count.itemCount; ++i) {
        const RoomUserRecord& record = records[i];
        // A zero id marks the end of the list: any later records in this event are ignored and the
        // complete pass runs once.
        if (record.userId == 0) {
            complete = true;
            break;
        }
        // Every record except the own one is stored with its list value.
        Store(record, record.userId != room_.users.Own().userId);
    }
    if (complete) OnListComplete();
    room_.userList.SetRedraw(true);
}

void RoomUserEvents::OnListComplete() {
    room_.users.RecomputeRoles();
    // The own channel is expanded before the relayout.
    if (ChannelRow* own = room_.users.Channel(room_.users.Own().channelId)) own->collapsed = false;
    room_.userList.Relayout();
    if (room_.media.listComplete) room_.media.listComplete();
    // Everybody listed, in every channel, in ascending id order.
    std::vector<const RoomUser*> listed;
    room_.users.ForEach([&](RoomUser& u) {
        if (room_.users.IsListed(u)) listed.push_back(&u);
    });
    // Example: ids 30, 7 and 12 are announced as 7, 12, 30.
    std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->userId < b->userId; });
    const EntryLineContext c = room_.LineContext();
    for (const RoomUser* u : listed) {
        for (const auto& line : AttributeLines(c, *u)) room_.AppendPublic(line);
        if (!room_.env.userEnv.shiledinoutmsg) room_.AppendPublic(LevelLine(c, *u, LevelLineForm::kListComplete));
    }
    room_.Changed();
}

void RoomUserEvents::OnUserLeft(std::uint32_t userId, std::uint32_t kickerId) {
    RoomUser* user = room_.users.Find(userId);
    // Unknown ids and the own id change nothing.
    if (!user || user == &room_.users.Own()) return;
    if (!user->Has(kInvisible) && user->channelId == room_.users.Own().channelId &&
        !room_.env.userEnv.shiledinoutmsg) {
        const EntryLineContext c = room_.LineContext();
        // A kick line names the kicker even when the kicker is not listed: its id is passed
        // alongside a null user.
        room_.AppendPublic(kickerId ? KickedLine(c, *user, room_.users.Find(kickerId), kickerId) : LeftLine(c, *user));
    }
    // The media part is told while the record still exists, before the user is unlisted and
    // removed.
    if (room_.media.userLeft) room_.media.userLeft(userId);
    room_.userList.UnlistUser(userId);
    room_.users.Remove(userId);
    // The mic queue is copied, this id is filtered out, and the whole queue is set back.
    auto queue = room_.userList.MicQueue();
    std::erase(queue, userId);
    room_.userList.SetMicQueue(std::move(queue));
}

void RoomUserEvents::Relist(RoomUser& user) { room_.userList.ListUser(user); }

void RoomUserEvents::OnLords(std::uint32_t lordId, std::uint32_t partnerId) {
    bool found = false;
    // Titles are first cleared on every user, so a former holder loses them. When neither id is
    // found, the titles are still cleared but nothing is relaid out.
    room_.users.ForEach([&](RoomUser& u) { u.userFlags &= ~kAnyTitle; });
    if (RoomUser* lord = room_.users.Find(lordId)) lord->userFlags |= kLordTitle, found = true;
    if (RoomUser* partner = room_.users.Find(partnerId)) partner->userFlags |= kPartnerTitle, found = true;
    if (found) room_.userList.Relayout();
}

void RoomUserEvents::OnNickname(std::uint32_t userId, const char* nickname, std::size_t width) {
    RoomUser* user = room_.users.Find(userId);
    if (!user || user == &room_.users.Own()) return;
    // width - 1 leaves the field's last byte out of the text.
    user->nickname = std::string(FieldText(nickname, width - 1));
    user->nicknameWide = ToWide(user->nickname);
    room_.Changed();
    QuerySignature(userId);
}

void RoomUserEvents::OnVestColour(std::uint32_t userId, std::uint32_t colour) {
    if (RoomUser* user = room_.users.Find(userId)) {
        user->vestColor = colour;
        room_.Changed();
    }
}

void RoomUserEvents::OnUserInfo(const UserInfoReply& reply) {
    RoomUser& own = room_.users.Own();
    const std::string nickname(FieldText(reply.nickname, sizeof reply.nickname - 1));
    CRoomSvrClientHandler& handler = room_.env.handler;
    const std::uint32_t roomId = room_.env.join.roomId;
    // A change is sent only for a value that differs, compared before the own record is
    // overwritten below; the room id comes from the join parameters.
    if (reply.vestColor != own.vestColor) handler.SendChangeVestColor(roomId, own.userId, reply.vestColor);
    if (nickname != own.nickname) handler.SendChangeNickname(roomId, own.userId, nickname);
    // The id stays: it keys the list, and the server answers only the own user.
    own.vestColor = reply.vestColor;
    own.gender = reply.gender;
    own.nickname = nickname;
    own.nicknameWide = ToWide(nickname);
    own.signature = std::string(FieldText(reply.signature, sizeof reply.signature - 1));
    own.signatureWide = ToWide(own.signature);
    Relist(own);
    room_.SystemLine(u"更新个人设置成功!");
    if (room_.frame.ownInfoSaved) room_.frame.ownInfoSaved(own);
    room_.Changed();
}

void RoomUserEvents::OnFlower(std::uint32_t userId) {
    // The count changes without a Changed notice.
    if (RoomUser* user = room_.users.Find(userId)) ++user->flowerCount;
}

void RoomUserEvents::OnFriendAdded(std::uint32_t ownId, std::uint32_t friendId) {
    // Only additions made by the own user are taken.
    if (ownId != room_.users.Own().userId) return;
    room_.friends.Add(friendId);
    room_.SystemLine(u"增加 " + Number(friendId) + u" 为新密友成功!");
}

void RoomUserEvents::OnSignature(const std::uint8_t* copy) {
    if (RoomUser* user = room_.users.Find(CopyAt<std::uint32_t>(copy, 4))) {
        // A trailing space is appended to every stored signature.
        user->signatureWide = ToWide(LengthText(copy)) + u" ";
        room_.Changed();
    }
}

void RoomUserEvents::OnLocation(const std::uint8_t* copy) {
    if (RoomUser* user = room_.users.Find(CopyAt<std::uint32_t>(copy, 4))) {
        // The text is cut to 64 UTF-16 units after conversion.
        user->locationText = ToWide(LengthText(copy)).substr(0, 64);
        room_.Changed();
    }
}

void RoomUserEvents::OnAddress(const std::uint8_t* copy) {
    const std::uint32_t userId = CopyAt<std::uint32_t>(copy, 4);
    const std::u16string server = ToWide(LengthText(copy));
    const RoomUser* user = room_.users.Find(userId);
    // A user not in the room is still reported, by id only.
    if (!user) {
        room_.SystemLine(Number(userId) + u" 的ip地址为：" + server);
        return;
    }
    std::u16string line = user->nicknameWide + u"(" + Number(userId) + u") 的ip地址为：" + server;
    // A zero address adds no dotted part.
    if (user->ipAddress != 0) {
        const bool whole = HasPrivilege(room_.env.privileges, kPrivFullAddress, room_.users.Own());
        line += u" (" + DottedAddress(user->ipAddress, whole) + u")";
    }
    room_.SystemLine(line);
}

void RoomUserEvents::OnManagers(const std::uint8_t* copy) {
    const auto head = CopyAt<ManagerListRecord>(copy, 0);
    // Only list kind 1 replaces the managers. Other kinds keep them but still recompute roles,
    // relayout and add the line.
    if (head.listKind == 1) {
        std::vector<std::uint32_t> ids(head.count);
        // The ids follow the record at sizeof head, 4 bytes each.
        if (head.count) std::memcpy(ids.data(), copy + sizeof head, 4 * std::size_t(head.count));
        room_.users.roles.SetManagers(ids.data(), ids.size());
    }
    room_.users.RecomputeRoles();
    room_.userList.Relayout();
    room_.SystemLine(u"收到新的房间管理列表!");
}

void RoomUserEvents::OnUserChannel(std::uint32_t userId, std::uint32_t channelId) {
    RoomUser* user = room_.users.Find(userId);
    if (!user) return;
    user->channelId = channelId;
    // For the own user, the new channel row is expanded and the whole list relaid out; any other
    // user is only relisted.
    if (user == &room_.users.Own()) {
        if (ChannelRow* own = room_.users.Channel(channelId)) own->collapsed = false;
        room_.userList.Relayout();
        return;
    }
    Relist(*user);
}

void RoomUserEvents::AddChannelRow(const ChannelEntry& slot) {
    // Name and password take the full field width, unlike the nickname fields, which drop the last
    // byte.
    room_.users.SetChannel(slot.channelId, ToWide(FieldText(slot.channelName, sizeof slot.channelName)),
                           std::string(FieldText(slot.channelPassword, sizeof slot.channelPassword)), slot.pinned,
                           slot.iconKind);
}

void RoomUserEvents::AddClosedFriend(std::uint32_t userId) {
    room_.friends.Add(userId);
    room_.SystemLine(u"添加 " + Number(userId) + u" 为密友成功");
}

void RoomUserEvents::ShowUserInfo(std::uint32_t userId) {
    const RoomUser* user = room_.users.Find(userId);
    // Nothing opens for an unknown user or when no page is configured.
    if (!user || room_.env.config.userinfo_page.empty()) return;
    const bool seeIp = HasPrivilegeOver(room_.env.privileges, kPrivQueryAddress, &room_.users.Own(), user);
    // Example: user 1234, when the own user holds the privilege over them, opens the page followed
    // by 1234&seeip=1.
    room_.env.dialogs.OpenUrl(room_.env.config.userinfo_page + Number(userId) + u"&seeip=" + (seeIp ? u"1" : u"0"));
}

void RoomUserEvents::QueryIp(std::uint32_t userId) {
    // Each query is sent with the join parameters' room id and the own id as sender.
    room_.env.handler.SendQueryIp(room_.env.join.roomId, room_.users.Own().userId, userId);
}

void RoomUserEvents::QuerySignature(std::uint32_t userId) {
    room_.env.handler.SendQuerySignature(room_.env.join.roomId, room_.users.Own().userId, userId);
}

void RoomUserEvents::QueryLocation(std::uint32_t userId) {
    room_.env.handler.SendQueryLocation(room_.env.join.roomId, room_.users.Own().userId, userId);
}

}  // namespace zv
