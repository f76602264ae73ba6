/*
 * Runs one room visit on the shared RoomContext. A parsed join reply resets the users, fills the
 * own record, roles and room information, then starts the room: friends are loaded, media is
 * started and the keep-alive, seal and repaint timers are set. A lost connection on a joined room
 * arms the reconnect timer, whose ticks call the main frame's reconnect hook until the attempt
 * limit removes the user. Removals and server errors go through CloseRoom, which stops media and
 * timers and resets the visit before the main frame's removed hook runs. Channel switches pass a
 * password check that is cached per visit, then leave any mic before the switch is sent.
 */
#include "room/session/room_session.h"

#include <algorithm>
#include <cstring>

#include "platform/code_page.h"
#include "room/server_error_text.h"
#include "chat/chat_html.h"
#include "chat/guest_notice.h"
#include "room/session/copy_read.h"
#include "room/user_list/room_roles.h"

namespace zv {
namespace {

// Used only by OnConnectionLost for a joined room; later attempts are spaced by kReconnectRetryMs,
// because each Reconnect re-arms the same timer id.
constexpr unsigned kFirstReconnectMs = 2000;
constexpr unsigned kReconnectBeforeJoinMs = 10000;
constexpr unsigned kReconnectRetryMs = 3000;

std::u16string Number(std::uint64_t n) { return Utf8ToWide(std::to_string(n)); }

// Texts typed into the room's dialogs never carry a "'".
std::u16string WithoutQuotes(std::u16string text) {
    // Example: it's becomes it`s, and that text is what PassChannelPassword converts and compares.
    std::replace(text.begin(), text.end(), u'\'', u'`');
    return text;
}

}  // namespace

void RoomSession::OnJoined(const std::uint8_t* payload, std::size_t size) {
    RoomInformation info;
    JoinReplyOwn own;
    // A reply that does not parse is dropped whole, leaving the previous users, roles and
    // information untouched.
    if (!ParseJoinReply(payload, size, info, own)) return;
    RoomUserList& users = room_.users;
    // A rejoin brings the whole list again: users who left meanwhile must not stay listed.
    room_.userList.Clear();
    users.ClearUsers();
    users.SetOwnId(own.ownId);
    RoomUser& me = users.Own();
    me.bankBalance = own.bankBalance;
    me.coins = own.coins;
    me.points = own.points;
    me.treasureBoxes = own.treasureBoxes;
    me.flowerCount = own.flowerCount;
    me.channelId = info.ownChannel;
    RoomRoles& roles = users.roles;
    roles.headId = info.headId;
    roles.ownerId = info.ownerId;
    roles.deputyId1 = info.deputyId1;
    roles.deputyId2 = info.deputyId2;
    roles.SetManagers(info.managerIds.data(), info.managerIds.size());
    // Without a special list in the reply the previous one stays, whereas the manager list is
    // replaced every time.
    if (info.specialList) roles.specialList = {info.specialList->begin(), info.specialList->end()};
    room_.info = std::move(info);
    // A reconnect's join reply returns the room to active; any other state is left as it is.
    if (room_.state.roomState == kRoomReconnecting) room_.state.roomState = kRoomActive;
    room_.state.joined = true;
    room_.RenewCaption();
    room_.SystemLine(room_.state.caption);
    StartRoom();
}

void RoomSession::StartRoom() {
    RoomUser& me = room_.users.Own();
    room_.state.entryTime = room_.env.loop.TickCount();
    // The closed-friend file is keyed by the own user id, so it can be loaded only after the reply
    // has set that id.
    room_.friends.Load(ClosedFriends::FilePath(room_.env.config.programDirectory, me.userId));
    me.roomRole = room_.users.roles.RoleOf(me.userId, me.userFlags);
    // The media part starts the engine and sends the own media state.
    if (room_.media.start) room_.media.start();
    MessageLoop& loop = room_.env.loop;
    loop.SetTimer(room_.window, kKeepAliveTimer, kKeepAliveMs);
    loop.SetTimer(room_.window, kSealTimer, kSealMs);
    loop.SetTimer(room_.window, kRepaintTimer, kRepaintMs);
    const PlatformList& platforms = room_.env.platforms;
    // The guest notice goes only to level-0 users, and only when the platform list shows at least
    // one platform.
    if (me.level == 0 && !platforms.ShownIds().empty()) {
        // Rooms linked without a platform of the list belong to the current one.
        std::u16string platform = platforms.Name(int(room_.state.platformId));
        // If the visit's platform id has no name, the current platform's name is used instead.
        if (platform.empty()) platform = platforms.Name(platforms.CurrentId());
        room_.SystemLine(GuestNoticeText(platform, room_.state.roomName, room_.info.roomId));
    }
    room_.Changed();
}

void RoomSession::StopTimers() {
    // The reconnect timer is not stopped here; CloseRoom kills it separately.
    for (unsigned timer : {kKeepAliveTimer, kSealTimer, kRepaintTimer}) room_.env.loop.KillTimer(room_.window, timer);
}

void RoomSession::OnTimer(unsigned id) {
    switch (id) {
        case kKeepAliveTimer: room_.env.handler.SendKeepAlive(); break;
        case kRepaintTimer: room_.userList.Repaint(); break;
        case kReconnectTimer:
            // Attempts are numbered from 0 and counted after each call. Ticks therefore make
            // attempts 0 to 10, and the twelfth tick, with 11 counted, removes the user with the
            // network reason instead.
            if (room_.state.reconnectAttempts >= kMaxReconnectAttempts) {
                room_.env.loop.KillTimer(room_.window, kReconnectTimer);
                Removed(0, kRemovedNetwork);
                return;
            }
            Reconnect();
            ++room_.state.reconnectAttempts;
            room_.state.roomState = kRoomReconnecting;
            // The count is checked after the increment, so the line first appears on the fourth
            // attempt (number 3) and again on every later one.
            if (room_.state.reconnectAttempts >= 4)
                room_.SystemLine(u"你的网络不稳定, 正在优化你的网络并自动切换到最佳网络.....");
            room_.Changed();
            break;
        default: break;
    }
}

void RoomSession::Reconnect() {
    if (room_.state.roomState == kRoomIdle) return;
    if (room_.frame.reconnect) room_.frame.reconnect(room_.state.reconnectAttempts);
    room_.env.loop.SetTimer(room_.window, kReconnectTimer, kReconnectRetryMs);
}

bool RoomSession::OnConnectionLost(bool receiveError) {
    StopTimers();
    if (room_.state.closing) return true;
    // A joined room keeps joined set and retries, with the attempt count starting again from 0.
    if (room_.state.joined) {
        room_.state.roomState = kRoomReconnecting;
        room_.state.reconnectAttempts = 0;
        room_.env.loop.SetTimer(room_.window, kReconnectTimer, kFirstReconnectMs);
        room_.Changed();
        return true;
    }
    if (room_.state.roomState != kRoomReconnecting) {
        // A receive error skips the box and leaves the report to the caller; either way, false
        // tells the main frame the visit failed.
        if (!receiveError)
            room_.env.dialogs.MessageBox(room_.window, u"无法与房间服务器建立连接, 请检查本地网络或与官方客服联系！",
                                         u"错误", MB_OK | MB_ICONERROR);
        return false;
    }
    // The room is still reconnecting but not joined, so the next attempt waits the longer delay.
    room_.env.loop.SetTimer(room_.window, kReconnectTimer, kReconnectBeforeJoinMs);
    return true;
}

void RoomSession::StopReconnecting() {
    room_.state.reconnectAttempts = 0;
    room_.env.loop.KillTimer(room_.window, kReconnectTimer);
    room_.Changed();
}

void RoomSession::OnUserRemoved(std::uint32_t operatorId, std::uint32_t targetId, std::uint32_t reason) {
    const std::uint32_t own = room_.users.Own().userId;
    // Only the low 16 bits hold the reason: 0x000102BD gives 701.
    const int why = static_cast<int>(reason & 0xFFFF);
    if (operatorId == 0) {
        // The server removes only for these reasons.
        if (why != 701 && why != 522) return;
        if (targetId == own) Removed(0, why);
        else users_.OnUserLeft(targetId, 0);
        return;
    }
    // When operator and target are the same, the reason passes through unchanged and no kicker is
    // named.
    if (operatorId == targetId) {
        if (targetId == own) Removed(0, why);
        else users_.OnUserLeft(targetId, 0);
        return;
    }
    // Anyone else removing the target counts as a kick. The own user is removed with
    // kRemovedKicked and the operator's id; anyone else gets a leave line that names the operator.
    if (targetId == own) Removed(operatorId, kRemovedKicked);
    else users_.OnUserLeft(targetId, operatorId);
}

void RoomSession::OnServerError(std::uint16_t code) {
    // Passing true leaves the closed-friend list unsaved, unlike Removed's default.
    CloseRoom(true);
    if (room_.frame.removed) room_.frame.removed(0, kRemovedQuietly);
    // An unlisted code shows a box with an empty text.
    room_.env.dialogs.MessageBox(0, std::u16string(ServerErrorText(code)), u"错误", MB_OK | MB_ICONERROR);
}

void RoomSession::Removed(std::uint32_t number, int reason, bool saveFriends) {
    // saveFriends is inverted into keepFriends, so the default true saves the list.
    CloseRoom(!saveFriends);
    if (room_.frame.removed) room_.frame.removed(number, reason);
}

void RoomSession::CloseRoom(bool keepFriends) {
    if (room_.media.stop) room_.media.stop();
    StopTimers();
    room_.env.loop.KillTimer(room_.window, kReconnectTimer);
    const std::uint32_t ownId = room_.users.Own().userId;
    // The list is saved before the Clear below, which would otherwise lose it. With an own id of 0
    // nothing is written.
    if (!keepFriends && ownId != 0) room_.friends.Save(ClosedFriends::FilePath(room_.env.config.programDirectory, ownId));
    room_.friends.Clear();
    room_.userList.Clear();
    room_.users.ClearUsers();
    room_.users.ClearChannels();
    room_.info = RoomInformation{};
    channelPasswords_.clear();
    RoomWindowState& s = room_.state;
    s.roomState = kRoomIdle;
    s.joined = false;
    s.reconnectAttempts = 0;
    s.favourite = false;
    s.suppressInvitations = false;
    room_.Changed();
}

bool RoomSession::ExemptFromChannelPasswords() const {
    const RoomUser& me = room_.users.Own();
    switch (me.level) {
        case 32: case 288: case 544: case 800: case 1056: case 1312: case 1808: return true;
        default: break;
    }
    return me.roomRole == kDeputyOwner || me.roomRole == kOwner || me.roomRole == kDistrictHead;
}

std::optional<std::u16string> RoomSession::AskPassword() {
    // A set askPassword replaces the dialogs service's prompt. A nullopt result fails the check
    // without any message.
    if (askPassword) return askPassword();
    return room_.env.dialogs.AskText(room_.window, u"请您输入房间密码", u"房间密码", true);
}

bool RoomSession::PassChannelPassword(const ChannelRow& channel) {
    if (ExemptFromChannelPasswords() || channel.password.empty()) return true;
    auto known = channelPasswords_.find(channel.channelId);
    // The cached text must equal the channel's current password, so a changed password is asked
    // for again.
    if (known != channelPasswords_.end() && known->second == channel.password) return true;
    const auto typed = AskPassword();
    if (!typed) return false;
    // The typed text has its quotes replaced and is converted to the code page, then compared with
    // the channel's stored string.
    const std::string text = ToCodePage(WithoutQuotes(*typed));
    if (text != channel.password) {
        room_.env.dialogs.MessageBox(room_.window, u"频道密码错误，请重新输入密码！", u"错误", MB_OK | MB_ICONERROR);
        return false;
    }
    // Only a correct password is cached, so a wrong or dismissed try is asked again next time.
    channelPasswords_[channel.channelId] = text;
    return true;
}

void RoomSession::LeaveMicsForSwitch() {
    const RoomUser& me = room_.users.Own();
    // A mic change whose operator and target are both the own user is sent only while the own user
    // is on a mic.
    if (me.Has(kOnAnyMic)) {
        MicChange off{};
        off.roomId = room_.info.roomId;
        off.operatorId = me.userId;
        off.targetId = me.userId;
        room_.env.handler.SendSetMic(off);
    }
    if (room_.media.leaveChannel) room_.media.leaveChannel();
}

void RoomSession::SwitchChannel(std::uint32_t channelId) {
    if (channelId == room_.users.Own().channelId) return;
    const ChannelRow* channel = room_.users.Channel(channelId);
    // An unknown channel or a failed password stops the switch before any mic is left.
    if (!channel || !PassChannelPassword(*channel)) return;
    LeaveMicsForSwitch();
    room_.env.handler.SendSwitchChannel(channelId);
}

void RoomSession::OnChannelSwitched(const std::uint8_t* copy) {
    RoomUserList& users = room_.users;
    // Fields are read at fixed offsets: the own id at 0, the channel at 17, a 16-bit manager count
    // at 21, and 4-byte ids from 23. A count of 2 reads bytes 23 to 30.
    const std::uint32_t ownId = CopyAt<std::uint32_t>(copy, 0);
    if (ownId != users.Own().userId) users.SetOwnId(ownId);
    users.Own().channelId = CopyAt<std::uint32_t>(copy, 17);
    const std::size_t count = CopyAt<std::uint16_t>(copy, 21);
    std::vector<std::uint32_t> ids(count);
    if (count) std::memcpy(ids.data(), copy + 23, 4 * count);
    users.roles.SetManagers(ids.data(), ids.size());
    users.RecomputeRoles();
    if (ChannelRow* own = users.Channel(users.Own().channelId)) own->collapsed = false;
    room_.SystemLine(u"切换频道成功!");
    room_.userList.Relayout();
    if (room_.media.listComplete) room_.media.listComplete();
}

void RoomSession::Invite(std::uint32_t userId) {
    const RoomUser& me = room_.users.Own();
    room_.env.handler.SendInviteToChannel(me.userId, userId, room_.info.roomId, me.channelId);
}

void RoomSession::OnInvitation(const InviteRecord& invitation) {
    const RoomUser* inviter = room_.users.Find(invitation.inviterId);
    const ChannelRow* channel = room_.users.Channel(invitation.channelId);
    // Any mismatch drops the invitation without sending an answer.
    if (!room_.state.joined || invitation.roomId != room_.info.roomId ||
        invitation.inviteeId != room_.users.Own().userId || !channel || !inviter)
        return;
    bool accepted = false;
    // With suppressInvitations set, no box is shown and the invitation is answered as refused.
    if (!room_.state.suppressInvitations) {
        accepted = room_.env.dialogs.MessageBox(room_.window,
                                                inviter->nicknameWide + u"邀请你到频道:" + channel->name, u"收到邀请",
                                                MB_YESNO | MB_ICONQUESTION) == IDYES;
    }
    if (accepted) {
        LeaveMicsForSwitch();
        room_.env.handler.SendSwitchChannel(invitation.channelId);
    }
    // An answer is sent for every invitation that passed the checks, after the switch when it was
    // accepted. Its second argument is true for a refusal.
    room_.env.handler.SendInviteAnswer(invitation, !accepted);
}

void RoomSession::OnInvitationAnswer(const InviteRecord& answer) {
    const RoomUser& me = room_.users.Own();
    if (!room_.state.joined || answer.roomId != room_.info.roomId || answer.inviterId != me.userId ||
        !room_.users.Channel(answer.channelId))
        return;
    const RoomUser* invitee = room_.users.Find(answer.inviteeId);
    // An invitee who is no longer listed still appears, with its id and an empty name.
    const std::u16string name = invitee ? EscapeChatText(invitee->nicknameWide) : std::u16string();
    const std::u16string line = u"<IMG align=absmiddle src=\"file://" + room_.Folder() +
                                u"/Head/line_notice.png\"> <A class=blue href=\"vornid://" + Number(answer.inviteeId) +
                                u"\">" + name + u"(" + Number(answer.inviteeId) + u")</A> " +
                                (answer.refused ? u"拒绝" : u"接受") + u" <A class=blue href=\"vornid://" +
                                Number(me.userId) + u"\">你</A>的邀请<BR>";
    room_.AppendPublic(line);
}

void RoomSession::ToggleFavourite(bool checked) {
    const std::u16string question = checked ? u"你要收藏本房间吗？" : u"你确定要取消收藏本房间吗？";
    // Nothing is sent unless the user confirms; state.favourite itself changes only through
    // OnFavourite.
    if (room_.env.dialogs.MessageBox(room_.window, question, u"提示", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::uint32_t ownId = room_.users.Own().userId;
    if (checked) room_.env.handler.SendAddFavourite(room_.info.roomId, ownId);
    else room_.env.handler.SendRemoveFavourite(room_.info.roomId, ownId);
}

}  // namespace zv
