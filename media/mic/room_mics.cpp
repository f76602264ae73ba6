/*
 * Turns the room's mic actions into requests and the server's mic events into user flags, chat
 * lines, media and the mic-order list. Requests such as SetMicFor and LeaveMic check rights in the
 * privilege table before calling IMediaRequests. OnMicChanged rewrites the target's mic bits, then
 * starts or stops media through CMediaDriver and updates the order list held by the user list. As
 * a mic holder the own user answers watch requests and records accepted requesters in viewers_. As
 * a viewer, the answers to his requests show, feed or stop the holder's window.
 */
#include "media/mic/room_mics.h"

#include <algorithm>
#include <cstring>

#include "chat/chat_html.h"
#include "media/session/media_marks.h"
#include "platform/code_page.h"
#include "room/session/room_context.h"
#include "room/user_list/privilege_check.h"

namespace zv::media {
namespace {

// Formats an id as UTF-16 by way of its UTF-8 decimal text, e.g. 1234 becomes u"1234".
std::u16string Number(std::uint64_t n) { return Utf8ToWide(std::to_string(n)); }

// The users in ascending id order.
std::vector<RoomUser*> ById(RoomUserList& users) {
    std::vector<RoomUser*> all;
    users.ForEach([&](RoomUser& u) { all.push_back(&u); });
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->userId < b->userId; });
    return all;
}

// Automatic watching opens at most this many private mics when the list completes.
constexpr int kMaxAutomaticWatches = 10;

}  // namespace

RoomMics::RoomMics(RoomContext& room, CMediaDriver& media, IMediaRequests& requests)
    : room_(room), media_(media), requests_(requests) {}

// Looked up on every call rather than stored, so it always follows the user list's own entry.
RoomUser& RoomMics::Own() { return room_.users.Own(); }

bool RoomMics::OwnHas(int action) const { return HasPrivilege(room_.env.privileges, action, room_.users.Own()); }

void RoomMics::SystemLine(const std::u16string& text) { room_.SystemLine(text); }

// An empty html is dropped, so callers can pass a template result without checking it first.
void RoomMics::Line(int view, const std::u16string& html) {
    if (!html.empty()) room_.lines.Append({2, view, html});
}

void RoomMics::PrivateSystemLine(const std::u16string& text) {
    Line(kPrivateView, room_.env.texts.Format(8, {room_.Folder(), EscapeChatText(text)}));
}

// Null gives an empty name and the own user a fixed pronoun; anyone else gets nickname plus id,
// e.g. nick(1234). MicChangeLines uses it for both the target and the operator, and the operator
// may not be found in the list.
std::u16string RoomMics::NameText(const RoomUser* user) const {
    if (!user) return {};
    if (user == &room_.users.Own()) return u"你";
    return user->nicknameWide + u"(" + Number(user->userId) + u")";
}

// Goes through the driver, which stops audio capture and sends the new media state; only then is
// the owner's callback told.
void RoomMics::MicrophoneOff() {
    media_.SetMicrophoneOpen(false);
    if (onOwnMediaChanged) onOwnMediaChanged();
}

// ---- asking for mics -------------------------------------------------------

std::optional<std::vector<MenuItem>> RoomMics::UpMicMenu() {
    // Invisible users are refused before the menu is built, with a message box rather than a chat
    // line.
    if (Own().Has(kInvisible)) {
        room_.env.dialogs.MessageBox(room_.window, u"隐身用户不能上麦", u"提示", MB_OK | MB_ICONINFORMATION);
        return std::nullopt;
    }
    // For example, two of the three public windows showing users in the large-picture layout
    // counts as full; one does not.
    const bool publicFull = room_.state.layoutStyle == kLargePictureLayout && media_.PublicWindowsInUse() > 1;
    return BuildUpMicMenu(room_.env.privileges, Own(), publicFull);
}

void RoomMics::OnUpMicMenu(unsigned id) {
    // Leaving and the charge mic are handled here because KindOfUpMicItem maps both to 0. Without
    // a charge-mic callback that item does nothing, and any other id of kind 0 is ignored.
    if (id == ID_MIC_LEAVE) LeaveMic(Own().userId);
    else if (id == ID_MIC_CHARGE && openChargeMic) openChargeMic();
    else if (const int kind = KindOfUpMicItem(id)) SetMicFor(true, Own().userId, kind, 0, 0, 0);
}

void RoomMics::TakePublicPosition(int position) {
    // Slots are one-based in the request: window 0 is asked for as slot 1, and StartPublic
    // subtracts the one again.
    SetMicFor(true, Own().userId, 1, 0, 0, static_cast<std::uint8_t>(position + 1));
}

bool RoomMics::RequestChargeMic(int giftId, int count) {
    // The count is checked before it is narrowed to 16 bits; 60000 fits, so a valid count survives
    // the cast. The gift id relies on the dialog offering only ids up to the 16-bit maximum.
    if (count <= 0 || count > kMaxChargeCount) {
        room_.env.dialogs.MessageBox(room_.window, u"对不起, 礼物数量不合法, 请重新输入", u"提示",
                                     MB_OK | MB_ICONINFORMATION);
        return false;
    }
    SetMicFor(true, Own().userId, 5, static_cast<std::uint16_t>(giftId), static_cast<std::uint16_t>(count), 0);
    return true;
}

void RoomMics::SetMicFor(bool self, std::uint32_t targetId, int kind, std::uint16_t param1, std::uint16_t param2,
                         std::uint8_t slot) {
    // For self the own user is used whatever targetId says; for anyone else the target must still
    // be in the list.
    const RoomUser* target = self ? &Own() : room_.users.Find(targetId);
    if (!target) return;
    // A user already on a mic is refused before any right is checked.
    if (target->Has(kOnAnyMic)) {
        SystemLine(u"已经在麦上!");
        return;
    }
    const auto request = MicRequestFor(kind, self);
    // Allowed only when the kind is known and its right is -1 or held. For self, the own user must
    // hold the right; for someone else, the own user must hold it over the target. Since allowed
    // implies a request, the later dereference only runs with one.
    const bool allowed =
        request && (request->privilege < 0 ||
                    (self ? OwnHas(request->privilege)
                          : HasPrivilegeOver(room_.env.privileges, request->privilege, &Own(), target)));
    if (!allowed) {
        SystemLine(u"没有权限操作!");
        return;
    }
    // A user always arrives on a mic with his microphone off.
    if (self) MicrophoneOff();
    // slot is nonzero only when called from TakePublicPosition; param1 and param2 carry the charge
    // mic's gift and count, and are 0 otherwise.
    requests_.SetMic(target->userId, param1, param2, request->micState, slot);
}

void RoomMics::LeaveMic(std::uint32_t targetId) {
    const RoomUser* target = room_.users.Find(targetId);
    // kMicBits covers every mic state, the queue included, so a queued user can leave through here
    // too.
    if (!target || !target->Has(kMicBits)) {
        SystemLine(u"不在麦上,不能下麦!");
        return;
    }
    // Leaving oneself needs no right. Anyone else needs the right from TakeOffPrivilege, and a
    // holder whom no right can remove stays on.
    if (target != &Own()) {
        const auto privilege = TakeOffPrivilege(*target);
        if (!privilege || !HasPrivilegeOver(room_.env.privileges, *privilege, &Own(), target)) {
            SystemLine(u"没有权限操作!");
            return;
        }
    }
    // Leaving is sent as the off state with zero parameters and slot.
    requests_.SetMic(targetId, 0, 0, kMicOff, 0);
}

// Checks the right first so the menu gets its own refusal message; LeaveMic then repeats the
// on-mic and right checks. A target missing from the list gets LeaveMic's not-on-mic message.
void RoomMics::TakeOff(std::uint32_t targetId) {
    const RoomUser* target = room_.users.Find(targetId);
    if (target && target != &Own()) {
        const auto privilege = TakeOffPrivilege(*target);
        if (!privilege || !HasPrivilegeOver(room_.env.privileges, *privilege, &Own(), target)) {
            SystemLine(u"对不起,您没有足够的权限!");
            return;
        }
    }
    LeaveMic(targetId);
}

// ---- watching private mics -------------------------------------------------

void RoomMics::OpenPrivate(const RoomUser& user) {
    // Consent decides whether the driver asks the holder first; a secret-mic holder's window also
    // starts hidden in that case, until OnConnectAccepted shows it.
    media_.StartOtherPrivate(user, WatchNeedsConsent(Own(), user), user.Has(kOnSecretMic));
}

void RoomMics::WatchVideo(std::uint32_t userId) {
    // Id 0 and the own id are ignored silently; an already shown user gets a message instead of a
    // second window.
    if (userId == 0 || userId == Own().userId) return;
    if (media_.IsShown(userId)) {
        SystemLine(u"已经打开了对方视频!");
        return;
    }
    const RoomUser* user = room_.users.Find(userId);
    if (!user) return;
    // The order of tests matters. A watchable mic without the no-consent right is refused first,
    // then public holders, who already sit in a public window, then users on no mic.
    if (user->Has(kOnWatchableMic) && !OwnHas(kPrivWatchWithoutConsent)) {
        SystemLine(u"不能连接私麦和收费麦,紫色VIP以上用户可观看!");
    } else if (user->Has(kOnPublicMic)) {
        SystemLine(u"对方已经在公麦上!");
    } else if (!user->Has(kOnAnyMic)) {
        SystemLine(u"对方没有上麦,请求视频失败!");
    } else {
        OpenPrivate(*user);
        // Only secret and charge holders get a waiting line, since their answer comes later
        // through OnConnectAccepted or OnConnectRefused.
        if (user->Has(kOnSecretMic | kOnChargeMic)) SystemLine(u"请求视频连接，等待对方的回应......");
    }
}

void RoomMics::WatchFromMenu(std::uint32_t userId) {
    const RoomUser* user = room_.users.Find(userId);
    // A holder on the charge mic alone gets the gift hint instead of a request; if he also has a
    // private or secret bit, the normal watch path runs.
    if (user && user->Has(kOnChargeMic) && !user->Has(kOnPrivateMic | kOnSecretMic)) {
        if (showChargeHint) showChargeHint(userId);
        return;
    }
    WatchVideo(userId);
}

void RoomMics::WatchPaidChargeMic(std::uint32_t userId) {
    const RoomUser* user = room_.users.Find(userId);
    // Opened without asking and not hidden, so reception starts at once. The own user, non-charge
    // holders and users already shown are skipped.
    if (user && user != &Own() && user->Has(kOnChargeMic) && !media_.IsShown(userId))
        media_.StartOtherPrivate(*user, false, false);
}

// ---- the server's mic changes ----------------------------------------------

void RoomMics::StartPublic(RoomUser& user) {
    // micSlot is one-based, so slot 1 fills public window 0.
    const int position = user.micSlot - 1;
    if (&user == &Own()) media_.StartOwnPublic(position);
    else media_.StartOtherPublic(user, position);
}

void RoomMics::StartOwnPrivate() {
    // The microphone is forced off only when it is open, which avoids sending the same media state
    // twice.
    if (!room_.env.userEnv.micMuted) MicrophoneOff();
    media_.StartOwnPrivate();
}

void RoomMics::StopMedia(const RoomUser& user, std::uint32_t oldBits) {
    // oldBits are the flags from before the change, so only a user who really was on a mic has
    // media to stop.
    if (!(oldBits & kOnAnyMic)) return;
    if (&user == &Own()) media_.StopOwn();
    else media_.StopOther(user.userId);
}

void RoomMics::OnMicChanged(const MicChange& change) {
    RoomUser* target = room_.users.Find(change.targetId);
    if (!target) return;
    // The old mic bits are read before the overwrite below, because StopMedia needs them to know
    // whether media was running.
    const std::uint32_t old = target->userFlags & kMicBits;
    const std::uint8_t state = change.micState;
    // Any value that is not exactly one state, e.g. 3 or 32, is dropped before any flag is
    // touched.
    if (state != kMicOff && state != kMicPublic && state != kMicPrivate && state != kMicSecret &&
        state != kMicQueued && state != kMicCharge)
        return;
    // Only the five mic bits are replaced; all other flags keep their value.
    target->userFlags = (target->userFlags & ~kMicBits) | state;
    const bool isSelf = target == &Own();
    const bool ownChannel = target->channelId == Own().channelId;
    switch (state) {
        case kMicOff:
            // The own microphone closes only if it is open, and StopMedia acts only if the old
            // bits held a mic.
            if (isSelf && !room_.env.userEnv.micMuted) MicrophoneOff();
            StopMedia(*target, old);
            viewers_.clear();
            if (ownChannel) RemoveFromMicOrder(target->userId);
            break;
        case kMicPublic:
            // The slot is stored before the channel test, so it is kept for users of any channel;
            // media and the order list follow only in the own channel.
            target->micSlot = change.micSlot;
            if (!ownChannel) break;
            if (isSelf && !room_.env.userEnv.micMuted) MicrophoneOff();
            StartPublic(*target);
            AddToMicOrder(*target);
            break;
        case kMicPrivate:
            if (!ownChannel) break;
            if (isSelf) StartOwnPrivate();
            else if (room_.env.userEnv.autopenprimic && OwnHas(kPrivWatchWithoutConsent)) WatchVideo(target->userId);
            AddToMicOrder(*target);
            break;
        case kMicSecret:
            if (!ownChannel) break;
            if (isSelf) StartOwnPrivate();
            AddToMicOrder(*target);
            break;
        case kMicQueued:
            if (ownChannel) AddToMicOrder(*target);
            break;
        case kMicCharge:
            // The charge parameters are stored for every channel, while own private media starts
            // only in the own channel. A charge holder is not added to the order list here.
            target->chargeParam1 = static_cast<std::int16_t>(change.param1);
            target->chargeParam2 = change.param2;
            if (ownChannel && isSelf) StartOwnPrivate();
            break;
    }
    // Lines are written only for the own channel, and only while mic lines are not hidden; the
    // list row and the room refresh in every case.
    if (ownChannel && !room_.env.userEnv.hideMicLines) MicChangeLines(change, *target);
    room_.userList.ListUser(*target);
    room_.Changed();
}

// Chooses a text template by state and by whether the operator differs from the target, filling it
// with the room folder and escaped names.
void RoomMics::MicChangeLines(const MicChange& change, const RoomUser& target) {
    const CTextInfoMgr& texts = room_.env.texts;
    const std::u16string folder = room_.Folder();
    const bool isSelf = &target == &Own();
    const bool byOther = change.operatorId != change.targetId;
    const std::u16string who = EscapeChatText(NameText(&target));
    const std::u16string byRaw = NameText(room_.users.Find(change.operatorId));
    const std::u16string by = EscapeChatText(byRaw);
    const std::u16string nick = EscapeChatText(target.nicknameWide);
    const std::uint32_t id = target.userId;
    switch (change.micState) {
        case kMicOff:
            Line(kPublicView, byOther ? texts.Format(39, {folder, who, by}) : texts.Format(16, {folder, nick, id}));
            break;
        case kMicPublic:
            Line(kPublicView, byOther ? texts.Format(38, {folder, who, by}) : texts.Format(15, {folder, nick, id}));
            break;
        case kMicPrivate:
            // PrivateSystemLine escapes its own text, so the unescaped byRaw is used for the own
            // user's lines.
            if (byOther && isSelf) PrivateSystemLine(u"你 被 " + byRaw + u" 抱上了私麦!");
            else if (byOther) Line(kPrivateView, texts.Format(37, {folder, who, by, id}));
            else if (isSelf) PrivateSystemLine(u"成功上了私麦!");
            else Line(kPrivateView, texts.Format(13, {folder, nick, id, id}));
            break;
        case kMicSecret:
            // An own secret mic writes no line; another user's secret mic and any charge mic share
            // one template.
            if (!isSelf) Line(kPrivateView, texts.Format(14, {folder, nick, id, id}));
            break;
        case kMicCharge: Line(kPrivateView, texts.Format(14, {folder, nick, id, id})); break;
        default: break;
    }
}

// ---- the mic-order list ------------------------------------------------------

void RoomMics::AddToMicOrder(const RoomUser& user, std::vector<std::uint32_t>& order) const {
    // Limits the list to the own channel and hides invisible users from someone without the right
    // over them. Each id is added only once, keeping its first position.
    const RoomUser& own = room_.users.Own();
    if (user.channelId != own.channelId) return;
    if (user.Has(kInvisible) && !HasPrivilegeOver(room_.env.privileges, kPrivSeeInvisible, &own, &user)) return;
    if (std::find(order.begin(), order.end(), user.userId) == order.end()) order.push_back(user.userId);
}

void RoomMics::AddToMicOrder(const RoomUser& user) {
    // Reads, changes and writes back the whole list held by the user list.
    auto order = room_.userList.MicQueue();
    AddToMicOrder(user, order);
    room_.userList.SetMicQueue(std::move(order));
}

void RoomMics::RemoveFromMicOrder(std::uint32_t userId) {
    auto order = room_.userList.MicQueue();
    // erase removes every copy of the id; an absent id leaves the list unchanged.
    std::erase(order, userId);
    room_.userList.SetMicQueue(std::move(order));
}

void RoomMics::OnMicQueue(std::size_t count, const std::uint8_t* ids) {
    std::vector<std::uint32_t> order;
    // The server's order comes first; ids not found in the user list are skipped.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t id;
        // ids must hold count times four bytes. Each id is copied with memcpy, so the buffer needs
        // no alignment, and its bytes are taken in host order.
        std::memcpy(&id, ids + 4 * i, 4);
        if (const RoomUser* user = room_.users.Find(id)) AddToMicOrder(*user, order);
    }
    // Holders of public, private and secret mics follow in id order; AddToMicOrder skips any
    // already listed.
    for (const RoomUser* user : ById(room_.users))
        if (user->Has(kOnPublicMic | kOnPrivateMic | kOnSecretMic)) AddToMicOrder(*user, order);
    // Redraw is switched off while the list is replaced, so the list repaints once.
    room_.userList.SetRedraw(false);
    room_.userList.SetMicQueue(std::move(order));
    room_.userList.SetRedraw(true);
}

void RoomMics::OnListComplete() {
    const RoomUser& own = Own();
    // Automatic watching needs both the user's setting and the right to watch without consent.
    const bool autoWatch = room_.env.userEnv.autopenprimic && OwnHas(kPrivWatchWithoutConsent);
    int automaticWatches = 0;
    auto order = room_.userList.MicQueue();
    for (RoomUser* user : ById(room_.users)) {
        const bool ownChannel = user->channelId == own.channelId;
        if (user->Has(kOnPublicMic)) {
            if (ownChannel) StartPublic(*user);
        } else if (user != &own && ownChannel && user->Has(kOnPrivateMic) && autoWatch &&
                   ++automaticWatches < kMaxAutomaticWatches && !media_.IsShown(user->userId)) {
            OpenPrivate(*user);
        }
        // Whatever was opened, holders of the three mic kinds join the existing order without
        // duplicates.
        if (user->Has(kOnPublicMic | kOnPrivateMic | kOnSecretMic)) AddToMicOrder(*user, order);
    }
    room_.userList.SetMicQueue(std::move(order));
}

// ---- watch requests, own user as holder ------------------------------------

void RoomMics::AcceptRequest(std::uint32_t requesterId, bool addViewer) {
    // Public holders accept without recording a viewer; private, secret and charge acceptances add
    // one.
    if (addViewer) viewers_.insert(requesterId);
    requests_.AcceptConnect(requesterId);
}

void RoomMics::RequestLine(const RoomUser& requester) {
    // Each line gets a fresh element name, RS1, RS2 and so on, passed three times into the
    // template alongside the requester's id.
    const std::u16string element = u"RS" + Number(++requestCounter_);
    const std::u16string nick = EscapeChatText(requester.nicknameWide);
    const std::uint32_t id = requester.userId;
    room_.lines.Append({4, kPrivateView,
                        room_.env.texts.Format(27, {room_.Folder(), element, nick, id, nick, id, element, id, nick, id,
                                                    element, id})});
}

void RoomMics::OnConnectRequest(const ConnectRecord& request) {
    const RoomUser* requester = room_.users.Find(request.requesterId);
    if (!requester || requester == &Own()) return;
    // Op 3 removes the requester from the viewers; only op 1 is treated as a request, and any
    // other op is ignored.
    if (request.op == 3) {
        viewers_.erase(request.requesterId);
        return;
    }
    if (request.op != 1) return;
    const PrivilegeTable& table = room_.env.privileges;
    const RoomUser& own = Own();
    // The own user's mic decides the answer. Public accepts anyone; private needs the requester's
    // no-consent right; secret needs the requester's right over the own user; charge needs that
    // right or friendship. A failed private or secret request becomes a line with links, a failed
    // charge request is refused at once, and on no mic nothing is answered.
    if (own.Has(kOnPublicMic)) {
        AcceptRequest(requester->userId, false);
    } else if (own.Has(kOnPrivateMic)) {
        if (HasPrivilege(table, kPrivWatchWithoutConsent, *requester)) AcceptRequest(requester->userId, true);
        else RequestLine(*requester);
    } else if (own.Has(kOnSecretMic)) {
        if (HasPrivilegeOver(table, kPrivWatchSecretMic, requester, &own)) AcceptRequest(requester->userId, true);
        else RequestLine(*requester);
    } else if (own.Has(kOnChargeMic)) {
        if (HasPrivilegeOver(table, kPrivWatchChargeMic, requester, &own) || room_.friends.Contains(requester->userId))
            AcceptRequest(requester->userId, true);
        else requests_.RefuseConnect(requester->userId);
    }
}

void RoomMics::AcceptLink(std::uint32_t requesterId) {
    if (!room_.users.Find(requesterId)) return;
    // The viewer is recorded for any holder, but the acceptance is sent only while on a secret
    // mic.
    viewers_.insert(requesterId);
    if (Own().Has(kOnSecretMic)) requests_.AcceptConnect(requesterId);
}

void RoomMics::RefuseLink(std::uint32_t requesterId) {
    if (!room_.users.Find(requesterId)) return;
    // A refusal is sent only while the own user is on a secret or charge mic.
    if (Own().Has(kOnSecretMic | kOnChargeMic)) requests_.RefuseConnect(requesterId);
}

// ---- watch answers, own user as viewer -------------------------------------

void RoomMics::OnConnectAccepted(const ConnectRecord& answer) {
    const RoomUser* holder = room_.users.Find(answer.holderId);
    // Without an engine, or when the holder is no longer in the list, the answer is ignored.
    if (!media_.HasEngine() || !holder) return;
    // A secret holder's window was kept hidden while consent was awaited, so it is shown here
    // along with a line.
    if (holder->Has(kOnSecretMic)) {
        SystemLine(u" " + holder->nicknameWide + u" 同意了你的连接!");
        media_.ShowWindowOf(holder->userId);
    }
    // With a window, reception starts; without one, the same ConnectPrivate call with 3 that
    // StopOther makes is sent.
    if (media_.IsShown(holder->userId)) media_.Receive(holder->userId);
    else requests_.ConnectPrivate(holder->userId, 3);
}

void RoomMics::OnConnectRefused(const ConnectRecord& answer) {
    const RoomUser* holder = room_.users.Find(answer.holderId);
    if (!holder) return;
    SystemLine(u" " + holder->nicknameWide + u" 拒绝了你的连接!");
    // StopOther frees the waiting window and sends its ConnectPrivate call.
    media_.StopOther(holder->userId);
}

void RoomMics::OnMediaState(std::uint32_t userId, std::uint8_t audio, std::uint8_t video) {
    RoomUser* user = room_.users.Find(userId);
    if (!user) return;
    // The marks are set for every user, but the window indicators below change only for users the
    // driver watches.
    SetMediaMarks(*user, audio, video);
    const bool onMic = user->Has(kOnAnyMic);
    // Audio 1 marks muted only for a mic holder, while audio 2 clears the mark for anyone; other
    // values leave it as it is.
    if (audio == 1 && onMic) media_.SetMicIndicator(userId, true);
    else if (audio == 2) media_.SetMicIndicator(userId, false);
    // The camera is shown only for a mic holder.
    if ((video == 1 || video == 2) && onMic) media_.SetCameraIndicator(userId, video == 1);
    room_.userList.Repaint();
    room_.Changed();
}

void RoomMics::OnUserLeft(std::uint32_t userId) {
    // The leaving user stops being a viewer, and his window, if watched, is freed.
    viewers_.erase(userId);
    media_.StopOther(userId);
}

// Only the viewer set is cleared; requestCounter_ keeps counting.
void RoomMics::Reset() { viewers_.clear(); }

}  // namespace zv::media
