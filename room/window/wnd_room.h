#pragma once
// CWndRoom: the room window's logic. A thin router: it owns the room's state
// record and hands each message to the one controller of its concern (the
// session, the user events). The view paints State(), the user list and the
// lines, and sends the window's commands.
#include <cstdint>
#include <functional>

#include "gift/bank/room_bank.h"
#include "media/audio/wnd_media_setting.h"
#include "media/mic/room_mics.h"
#include "media/mic/wnd_charge_mic.h"
#include "media/session/media_driver.h"
#include "media/session/media_requests.h"
#include "media/video/user_video_windows.h"
#include "room/manage/room_manager.h"
#include "room/manage/room_settings.h"
#include "room/manage/wnd_room_mgr.h"
#include "room/room_window_port.h"
#include "room/session/room_context.h"
#include "room/session/room_session.h"
#include "room/session/room_user_events.h"
#include "room/window/room_chat.h"
#include "gift/room/room_gifts.h"

namespace zv {

// Commands of the room window's caption, numbered as their layout keys.
enum RoomWindowCommand : unsigned {
    IDC_ROOM_MINIMIZE = 32002,
    IDC_ROOM_MAXIMIZE = 32003,
    IDC_ROOM_CLOSE = 32004,
    IDC_ROOM_LOBBY = 32005,
    IDC_ROOM_LEAVE = 32006,
    IDC_ROOM_FAVOURITE = 32007,
    IDC_ROOM_BANK = 32008,  // the personal settings at the bank page
    IDC_ROOM_SETTINGS = 1127,  // the room management window
    IDC_ROOM_UP_MIC = 32009,  // opens the up-mic menu in the view
};

class CWndRoom final : public IWindowProc, public IRoomWindow {
public:
    explicit CWndRoom(const RoomEnv& env);
    ~CWndRoom();

    bool Create();
    void Destroy();
    WindowId Window() const { return room_.window; }

    // A fresh room visit: everything of the last one dropped, roomState 1.
    void Reset();
    void SetEntry(std::uint32_t platformId, int layoutStyle);
    void Show(bool visible);
    void Flash();

    const RoomWindowState& State() const { return room_.state; }
    RoomContext& context() { return room_; }
    const RoomEnv& env() const { return room_.env; }
    RoomUserList& users() { return room_.users; }
    CWndUserList& userList() { return room_.userList; }
    ClosedFriends& closedFriends() { return room_.friends; }
    RoomLines& lines() { return room_.lines; }
    RoomSession& session() { return session_; }
    RoomUserEvents& userEvents() { return userEvents_; }
    RoomChat& chat() { return chat_; }
    CRoomBank& bank() { return bank_; }
    CUserVideoWindows& video() { return video_; }
    CWndMediaSetting& mediaBar() { return mediaBar_; }
    RoomGifts& gifts() { return gifts_; }
    RoomManager& manage() { return manage_; }
    RoomSettings& settings() { return settings_; }
    CWndRoomMgr& roomMgr() { return roomMgr_; }
    media::CMediaDriver& media() { return media_; }
    media::RoomMics& mics() { return mics_; }
    media::CWndChargeMic& chargeMic() { return chargeMic_; }
    RoomFrameHooks& frame() { return room_.frame; }
    std::function<void()>& onChanged() { return room_.onChanged; }

    // IRoomWindow: what the main frame's relay hands over.
    bool HasNativeWindow() const override { return room_.window != 0; }
    bool InRoom() const override { return room_.state.roomState != kRoomIdle; }
    void OnRoomMessage(unsigned number, WParam wParam, LParam copy) override;
    void OnServerError(std::uint16_t code) override;
    void OnGiftNotice(const GiftRecord& gift) override { gifts_.OnGiftNotice(gift); }
    void OnInvitation(const InviteRecord& invitation) override { session_.OnInvitation(invitation); }
    void OnInvitationAnswer(const InviteRecord& answer) override { session_.OnInvitationAnswer(answer); }
    void OnChannelRowsRebuilt() override { userEvents_.LayOutAgain(); }
    void OnChannelNamesChanged() override { roomMgr_.OnChannelNamesChanged(); }
    void OnChannelManagers(const ManagerListRecord& head, std::span<const std::uint32_t> ids) override {
        roomMgr_.OnChannelManagers(head.channelId, {ids.begin(), ids.end()});
    }

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    void OnCommand(unsigned id);
    void RouteUserEvent(unsigned number, WParam wParam, const std::uint8_t* copy);
    void RouteManagement(unsigned number, WParam wParam, LParam copy);
    void WireUserActions();
    void WireVideo();
    void WireMedia();
    // "观看视频" on a charge-mic holder: the gift pane is set to his gift's
    // recipient and count, and a line names the gift.
    void PointToChargeGift(std::uint32_t holderId);
    // False when the message is not one of the media part.
    bool RouteMediaEvent(unsigned number, const std::uint8_t* copy);

    RoomContext room_;
    media::RoomMediaRequests mediaRequests_;
    media::CMediaDriver media_;
    media::RoomMics mics_;
    RoomUserEvents userEvents_;
    RoomSession session_;
    RoomChat chat_;
    CRoomBank bank_;
    CUserVideoWindows video_;
    CWndMediaSetting mediaBar_;  // created with its view
    RoomGifts gifts_;
    media::CWndChargeMic chargeMic_;  // picks its gifts from the catalogue
    RoomManager manage_;
    RoomSettings settings_;
    CWndRoomMgr roomMgr_;
};

}  // namespace zv
