/*
 * Builds the room window from its parts and routes events between them. The constructor creates
 * each controller over the shared room context and wires hooks, so parts can call each other
 * without holding each other. OnRoomMessage splits server events by number among the session,
 * chat, bank, user events, management, mics, media and gifts, and OnMessage spreads window timers
 * and commands. Every part reads and writes the same room_ context, and room_.Changed announces
 * each change. Create opens the native window once and starts chat and gifts; Reset clears every
 * part for a new entry; Destroy stops gifts and drops the window.
 */
#include "room/window/wnd_room.h"

#include "app/window_messages.h"
#include "room/room_events.h"
#include "room/room_messages.h"
#include "platform/code_page.h"
#include "room/session/copy_read.h"

namespace zv {

// Members are initialised in declaration order, and later parts take earlier ones: media_ takes
// mediaRequests_, mics_ takes media_, session_ takes userEvents_, chargeMic_ takes mics_ and the
// gift catalogue, and roomMgr_ takes manage_ and settings_. That order must hold in the header.
CWndRoom::CWndRoom(const RoomEnv& env)
    : room_(env),
      mediaRequests_(room_),
      media_(room_, room_.env.userEnv, mediaRequests_),
      mics_(room_, media_, mediaRequests_),
      userEvents_(room_),
      session_(room_, userEvents_),
      chat_(room_),
      bank_(room_),
      video_(env.loop, env.dialogs),
      mediaBar_(room_),
      gifts_(room_),
      chargeMic_(mics_, gifts_.catalogue()),
      manage_(room_),
      settings_(room_),
      roomMgr_(room_, manage_, settings_) {
    manage_.onRolesChanged = [this] { roomMgr_.OnRolesChanged(); };
    mediaBar_.hooks().openRoomSettings = [this] { roomMgr_.Open(); };
    roomMgr_.onMediaServersChanged = [this] { media_.MediaServersRenewed(); };
    WireUserActions();
    WireVideo();
    WireMedia();
    // Removing a seal is sent as seal number 0. Opening a cheque needs the user in the list, so an
    // unknown id opens nothing.
    gifts_.sender().hooks.removeSeal = [this](std::uint32_t id) { chat_.seals().SendSeal(id, 0); };
    gifts_.sender().hooks.openCheque = [this](std::uint32_t id) {
        if (const RoomUser* u = room_.users.Find(id)) bank_.OpenCheque(id, u->nickname);
    };
    // The bank's detail view looks gift names up in the gift catalogue; an unknown id gives no
    // name.
    bank_.detail().SetGiftNames([this](std::uint32_t id) -> std::optional<std::u16string> {
        const GiftEntry* gift = gifts_.catalogue().FindGift(static_cast<int>(id));
        return gift ? std::optional(gift->name) : std::nullopt;
    });
}

CWndRoom::~CWndRoom() {
    media_.EndRoom();  // while the video windows it frees still exist
    Destroy();
}

// The native window is created only when none exists. A repeat call keeps the window but runs
// Start for chat and gifts again. It always returns true.
bool CWndRoom::Create() {
    if (!room_.window) room_.window = room_.env.loop.CreateWindow(*this);
    chat_.Start();
    gifts_.Start();
    room_.Changed();
    return true;
}

// Gifts stop even when there is no window. The window id goes back to 0, so a later Create makes a
// new window.
void CWndRoom::Destroy() {
    gifts_.Stop();
    if (!room_.window) return;
    room_.env.loop.DestroyWindow(room_.window);
    room_.window = 0;
}

// Closes the session with true first, then empties lines, bank, video windows, gifts, settings and
// the room manager. The state is left active with a blank caption and name, ready for the next
// Enter.
void CWndRoom::Reset() {
    session_.CloseRoom(true);
    room_.lines.Clear();
    bank_.Reset();
    video_.ClearAll();
    gifts_.Reset();
    settings_.Clear();
    roomMgr_.Close();
    room_.state.closing = false;
    room_.state.caption.clear();
    room_.state.roomName.clear();
    room_.state.roomState = kRoomActive;
    room_.Changed();
}

// Layout styles outside 1 to 3 fall back to 1; for example, 0 or 4 both give 1.
void CWndRoom::SetEntry(std::uint32_t platformId, int layoutStyle) {
    room_.state.platformId = platformId;
    room_.state.layoutStyle = layoutStyle >= 1 && layoutStyle <= 3 ? layoutStyle : 1;
    room_.Changed();
}

// Hiding also disables the window. Each showing increments raises, so a second Show(true) still
// registers.
void CWndRoom::Show(bool visible) {
    room_.state.visible = visible;
    room_.state.enabled = visible;
    if (visible) ++room_.state.raises;
    room_.Changed();
}

void CWndRoom::Flash() {
    ++room_.state.flashes;
    room_.Changed();
}

// While reconnecting, the session handles the error. While active, the frame's joinFailed hook
// gets it; CRoomEntry's constructor sets that hook to OnJoinFailed. In any other state the code is
// dropped.
void CWndRoom::OnServerError(std::uint16_t code) {
    if (room_.state.roomState == kRoomReconnecting) session_.OnServerError(code);
    else if (room_.state.roomState == kRoomActive && room_.frame.joinFailed) room_.frame.joinFailed(code);
}

// The LParam is read as the event's byte copy. For the join event, wParam is passed on as its
// size.
void CWndRoom::OnRoomMessage(unsigned number, WParam wParam, LParam copy) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy);
    switch (number) {
        case RW_JOINED:
            session_.OnJoined(bytes, std::size_t(wParam));
            bank_.OnJoined();
            break;
        case RW_USER_REMOVED:
            // Reads uint32 values at offsets 4, 8 and 12. The id at offset 8 is also the one
            // passed to the chat.
            session_.OnUserRemoved(CopyAt<std::uint32_t>(bytes, 4), CopyAt<std::uint32_t>(bytes, 8),
                                   CopyAt<std::uint32_t>(bytes, 12));
            chat_.OnUserLeft(CopyAt<std::uint32_t>(bytes, 8));
            break;
        case RW_CHANNEL_SWITCHED: session_.OnChannelSwitched(bytes); break;
        case RW_FAVOURITE: session_.OnFavourite(CopyAt<std::uint32_t>(bytes, 16) != 0); break;
        case RW_PASSWORD_FAILED: bank_.OnPasswordFailed(); break;
        case RW_DROP_CHANNEL_ROWS: userEvents_.DropChannelRows(); break;
        case RW_ADD_CHANNEL_ROW: userEvents_.AddChannelRow(*reinterpret_cast<const ChannelEntry*>(copy)); break;
        // Numbers not listed above reach the user-event router only when a copy exists, but the
        // management router always. The own nickname is saved before and compared after, so the
        // media bar refreshes its name only when a routed event renamed the own user.
        default: {
            const std::string ownNickname = room_.users.Own().nickname;
            if (bytes) RouteUserEvent(number, wParam, bytes);
            RouteManagement(number, wParam, copy);
            // The media bar's name label and rename edit follow the own nickname.
            if (room_.users.Own().nickname != ownNickname)
                room_.env.loop.Send(mediaBar_.Window(), UM_MEDIA_REFRESH_NAME, 0, 0);
            break;
        }
    }
}

// The two saved replies need no copy and are answered before the null check. Every other
// management event needs the bytes.
void CWndRoom::RouteManagement(unsigned number, WParam wParam, LParam copy) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(copy);
    if (number == RW_INFO_SAVED) return settings_.OnInfoSaved();
    if (number == RW_MANAGERS_SAVED) return settings_.OnManagersSaved();
    if (!bytes) return;
    switch (number) {
        case RW_LIST_CHANGED: manage_.OnListChanged(CopyAt<ListOperationRecord>(bytes, 0)); break;
        case RW_MUTE: manage_.OnMute(bytes); break;
        case RW_INFO_CHANGED: settings_.OnInfoChanged(bytes, RoomEventCopySize(copy)); break;
        case RW_NOTICES: settings_.OnNotices(std::size_t(wParam), bytes, RoomEventCopySize(copy)); break;
        default: break;
    }
}

// Called only with a non-null copy. Each case reads its values from the copy at fixed offsets or
// as a whole record and passes them to the part that owns the event.
void CWndRoom::RouteUserEvent(unsigned number, WParam wParam, const std::uint8_t* copy) {
    switch (number) {
        case RW_USER_ENTERED: {
            const auto user = CopyAt<RoomUserRecord>(copy, 0);
            userEvents_.OnUserEntered(user);
            chat_.OnUserEntered(user.userId);
            break;
        }
        case RW_USER_LIST: {
            // For the user list, wParam holds a pointer to a UserListCount rather than a size.
            const auto& count = *reinterpret_cast<const UserListCount*>(wParam);
            const auto* records = reinterpret_cast<const RoomUserRecord*>(copy);
            userEvents_.OnUserList(count, records);
            // Scans the records' first four bytes. At the first record where they are zero, the
            // notice timer starts and the scan stops, so the timer starts at most once per list.
            for (std::uint32_t i = 0; i < count.itemCount; ++i)
                if (CopyAt<std::uint32_t>(copy, i * sizeof(RoomUserRecord)) == 0) {
                    settings_.StartNoticeTimer();
                    break;
                }
            break;
        }
        case RW_LORDS: userEvents_.OnLords(CopyAt<std::uint32_t>(copy, 4), CopyAt<std::uint32_t>(copy, 8)); break;
        case RW_NICKNAME:
            // The nickname is a 32-byte field starting at offset 8.
            userEvents_.OnNickname(CopyAt<std::uint32_t>(copy, 4), reinterpret_cast<const char*>(copy + 8), 32);
            break;
        case RW_VEST_COLOR: userEvents_.OnVestColour(CopyAt<std::uint32_t>(copy, 4), CopyAt<std::uint32_t>(copy, 8)); break;
        case RW_USER_INFO: userEvents_.OnUserInfo(CopyAt<UserInfoReply>(copy, 0)); break;
        case RW_FLOWER: userEvents_.OnFlower(CopyAt<std::uint32_t>(copy, 8)); break;
        case RW_FRIEND_ADDED:
            userEvents_.OnFriendAdded(CopyAt<std::uint32_t>(copy, 4), CopyAt<std::uint32_t>(copy, 8));
            break;
        case RW_SIGNATURE: userEvents_.OnSignature(copy); break;
        case RW_USER_LOCATION: userEvents_.OnLocation(copy); break;
        case RW_IP: userEvents_.OnAddress(copy); break;
        case RW_MANAGERS: userEvents_.OnManagers(copy); break;
        case RW_MIC_QUEUE: mics_.OnMicQueue(std::size_t(wParam), copy); break;
        case RW_USER_CHANNEL:
            userEvents_.OnUserChannel(CopyAt<std::uint32_t>(copy, 0), CopyAt<std::uint32_t>(copy, 8));
            break;
        case RW_CHAT: chat_.OnChat(copy); break;
        case RW_SEAL: chat_.OnSeal(copy); break;
        case RW_MARQUEE: chat_.OnMarquee(copy); break;
        case RW_BALANCE: bank_.OnBalance(copy); break;
        case RW_BANK: bank_.OnBank(copy); break;
        case RW_PASSWORD_CHANGED: bank_.OnPasswordChanged(copy); break;
        // Gift events go to both the bank and the gift part, in that order.
        case RW_GIFT:
            bank_.OnGift(copy);
            gifts_.OnRoomMessage(number, std::size_t(wParam), copy);
            break;
        default:
            // Any other number is tried as a media event first, and whatever that does not take
            // goes to the gifts.
            if (!RouteMediaEvent(number, copy)) gifts_.OnRoomMessage(number, std::size_t(wParam), copy);
            break;
    }
}

// Returns true only when the number is one of the media events handled here, so the caller knows
// whether to pass the event on.
bool CWndRoom::RouteMediaEvent(unsigned number, const std::uint8_t* copy) {
    switch (number) {
        case RW_MIC_CHANGED: mics_.OnMicChanged(CopyAt<MicChange>(copy, 0)); break;
        case RW_CONNECT_REQUEST: mics_.OnConnectRequest(CopyAt<ConnectRecord>(copy, 0)); break;
        case RW_CONNECT_ACCEPTED: mics_.OnConnectAccepted(CopyAt<ConnectRecord>(copy, 0)); break;
        case RW_CONNECT_REFUSED: mics_.OnConnectRefused(CopyAt<ConnectRecord>(copy, 0)); break;
        case RW_MEDIA_STATE:
            // Bytes 8 and 9 are passed as single values after the uint32 at offset 4.
            mics_.OnMediaState(CopyAt<std::uint32_t>(copy, 4), copy[8], copy[9]);
            break;
        case RW_MEDIA_SERVERS:
            // The server list is text of up to 128 bytes from offset 4. Media is renewed right
            // after it is stored, so it reads the new list.
            room_.info.mediaServers = std::string(FieldText(copy + 4, 128));
            media_.MediaServersRenewed();
            break;
        default: return false;
    }
    return true;
}

// Binds user-list menu items to actions by item id. Mute passes 1 and unmute passes 0 to the same
// call.
void CWndRoom::WireUserActions() {
    CWndUserList& list = room_.userList;
    list.SetUserAction(ID_USER_ADD_FRIEND, [this](std::uint32_t id) { userEvents_.AddClosedFriend(id); });
    list.SetUserAction(ID_USER_INVITE, [this](std::uint32_t id) { session_.Invite(id); });
    list.SetUserAction(ID_USER_INFO, [this](std::uint32_t id) { userEvents_.ShowUserInfo(id); });
    list.SetUserAction(ID_USER_QUERY_IP, [this](std::uint32_t id) { userEvents_.QueryIp(id); });
    list.SetUserAction(ID_USER_KICK, [this](std::uint32_t id) { manage_.KickUser(id); });
    list.SetUserAction(ID_USER_MUTE, [this](std::uint32_t id) { manage_.MuteUser(id, 1); });
    list.SetUserAction(ID_USER_UNMUTE, [this](std::uint32_t id) { manage_.MuteUser(id, 0); });
    list.SetUserAction(ID_USER_BLACKLIST,
                       [this](std::uint32_t id) { manage_.AddToBlacklist(id, BlacklistSource::kUserMenu); });
    list.SetUserAction(ID_USER_ADD_MANAGER, [this](std::uint32_t id) { manage_.AddManager(id); });
    list.SetUserAction(ID_USER_REMOVE_MANAGER, [this](std::uint32_t id) { manage_.RemoveManager(id); });
    list.SetUserAction(ID_USER_ADD_TEMP_MANAGER, [this](std::uint32_t id) { manage_.AddTempManager(id); });
    list.SetUserAction(ID_USER_REMOVE_TEMP_MANAGER, [this](std::uint32_t id) { manage_.RemoveTempManager(id); });
    list.onSwitchChannel = [this](std::uint32_t channel) { session_.SwitchChannel(channel); };
    list.onQuerySignature = [this](std::uint32_t id) { userEvents_.QuerySignature(id); };
    list.onQueryLocation = [this](std::uint32_t id) { userEvents_.QueryLocation(id); };
}

// Video windows reach room data only through these hooks. findUser returns nothing for an id not
// in the user list.
void CWndRoom::WireVideo() {
    VideoRoomHooks& hooks = video_.hooks;
    hooks.ownId = [this] { return room_.users.Own().userId; };
    hooks.programDirectory = [this] { return room_.env.config.programDirectory; };
    hooks.findUser = [this](std::uint32_t id) -> std::optional<VideoUser> {
        const RoomUser* user = room_.users.Find(id);
        if (!user) return std::nullopt;
        return VideoUser{user->userId, user->nicknameWide, user->userFlags};
    };
    hooks.showUserInfo = [this](std::uint32_t id) { userEvents_.ShowUserInfo(id); };
    hooks.locate = [this](std::uint32_t id) { room_.userList.LocateUser(id); };
}

// Lets the session start and stop media through the room context, and stopping also resets the
// mics. media_ and video_ get pointers to each other, and the media bar gets media_, so these
// parts must live together.
void CWndRoom::WireMedia() {
    room_.media.start = [this] { media_.StartRoom(); };
    room_.media.stop = [this] {
        media_.EndRoom();
        mics_.Reset();
    };
    room_.media.leaveChannel = [this] { media_.StopOthers(); };
    room_.media.listComplete = [this] { mics_.OnListComplete(); };
    room_.media.userLeft = [this](std::uint32_t id) { mics_.OnUserLeft(id); };
    media_.SetWindowPool(&video_);
    video_.SetSwitches(&media_);
    mediaBar_.hooks().switches = &media_;
    mics_.onOwnMediaChanged = [this] { room_.Changed(); };
    mics_.openChargeMic = [this] { chargeMic_.Open(); };
    mics_.showChargeHint = [this](std::uint32_t id) { PointToChargeGift(id); };
    VideoRoomHooks& hooks = video_.hooks;
    hooks.requestPublicMic = [this](int position) { mics_.TakePublicPosition(position); };
    hooks.stopWatchingPrivate = [this](std::uint32_t id) { media_.StopOther(id); };
    hooks.takeOffMic = [this](std::uint32_t id) { mics_.TakeOff(id); };
    CWndUserList& list = room_.userList;
    list.SetUserAction(ID_USER_WATCH_VIDEO, [this](std::uint32_t id) { mics_.WatchFromMenu(id); });
    gifts_.display().watchPrivateVideo = [this](std::uint32_t id) { mics_.WatchPaidChargeMic(id); };
    list.SetUserAction(ID_USER_TAKE_OFF_MIC, [this](std::uint32_t id) { mics_.TakeOff(id); });
    // Each put-on item maps to mic kind 1, 2 or 3. The first argument tells whether the target is
    // the own user, and the last three values are passed as zero.
    const std::pair<unsigned, int> putOn[] = {
        {ID_USER_PUT_PUBLIC_MIC, 1}, {ID_USER_PUT_PRIVATE_MIC, 2}, {ID_USER_PUT_SECRET_MIC, 3}};
    for (const auto& [item, micKind] : putOn) {
        list.SetUserAction(item, [this, kind = micKind](std::uint32_t id) {
            mics_.SetMicFor(id == room_.users.Own().userId, id, kind, 0, 0, 0);
        });
    }
}

// An unknown holder does nothing. Otherwise the holder becomes the gift recipient and the count is
// prefilled from chargeParam2; the gift named by chargeParam1 goes into a system line. An unknown
// gift gives the shorter line.
void CWndRoom::PointToChargeGift(std::uint32_t holderId) {
    const RoomUser* holder = room_.users.Find(holderId);
    if (!holder) return;
    const std::u16string count = Utf8ToWide(std::to_string(holder->chargeParam2));
    CWndGift& panel = gifts_.panel();
    panel.ChooseRecipient(holderId);
    panel.countText = count;
    const GiftEntry* gift = gifts_.catalogue().FindGift(holder->chargeParam1);
    room_.SystemLine(gift ? u"对方在收费麦上, 赠送 " + count + u" 个" + gift->name + u" 即可观看视频!"
                          : u"对方在收费麦上, 赠送礼物后即可观看视频!");
    room_.Changed();
}

// Every timer id goes to the session, the gifts and the settings, and kSealTimer also drives the
// chat's seal expiry. The result is always 0.
LResult CWndRoom::OnMessage(unsigned msg, WParam wParam, LParam) {
    if (msg == WM_COMMAND) OnCommand(unsigned(wParam));
    if (msg == WM_TIMER) session_.OnTimer(unsigned(wParam));
    if (msg == WM_TIMER && wParam == kSealTimer) chat_.OnSealTimer();
    if (msg == WM_TIMER) gifts_.OnTimer(unsigned(wParam));
    if (msg == WM_TIMER) settings_.OnTimer(unsigned(wParam));
    return 0;
}

// Leave and close set closing and then fall through, so the frame's command hook sees the flag.
// The other listed commands reach the hook unchanged, and unlisted ids are dropped.
void CWndRoom::OnCommand(unsigned id) {
    switch (id) {
        case IDC_ROOM_FAVOURITE: session_.ToggleFavourite(!room_.state.favourite); break;
        case IDC_ROOM_SETTINGS: roomMgr_.Open(); break;
        case IDC_ROOM_LEAVE:
        case IDC_ROOM_CLOSE:
            room_.state.closing = true;
            [[fallthrough]];
        case IDC_ROOM_MINIMIZE:
        case IDC_ROOM_MAXIMIZE:
        case IDC_ROOM_LOBBY:
        case IDC_ROOM_BANK:
            if (room_.frame.command) room_.frame.command(id);
            break;
        default: break;
    }
}

}  // namespace zv
