#pragma once
// RoomMics: the room's microphones. Taking, giving and leaving mics (the
// requests and their refusals), the server's mic changes with their lines and
// media, the mic-order list, watching private mics, and as a holder the
// watch requests with the viewer set ("谁在看我").
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "media/mic/mic_rules.h"
#include "media/session/media_driver.h"
#include "media/session/media_requests.h"
#include "room/room_records.h"

namespace zv {
struct RoomContext;
}

namespace zv::media {

class RoomMics {
public:
    RoomMics(RoomContext& room, CMediaDriver& media, IMediaRequests& requests);

    // The own microphone was switched off here: the media settings refresh.
    std::function<void()> onOwnMediaChanged;
    // "观看视频" on a charge-mic holder: the gift that opens his mic.
    std::function<void(std::uint32_t userId)> showChargeHint;
    // The up-mic menu's charge mic: the dialog that picks its gift.
    std::function<void()> openChargeMic;

    // The up-mic button: the menu, or nothing (with a message) for an invisible user.
    std::optional<std::vector<MenuItem>> UpMicMenu();
    void OnUpMicMenu(unsigned id);
    // "上此麦" in the empty public window `position` (0..2).
    void TakePublicPosition(int position);
    // The charge-mic dialog's choice; false (with a message) for a bad count.
    bool RequestChargeMic(int giftId, int count);

    void SetMicFor(bool self, std::uint32_t targetId, int kind, std::uint16_t param1, std::uint16_t param2,
                   std::uint8_t slot);
    void LeaveMic(std::uint32_t targetId);
    // The user menu's "抱下麦".
    void TakeOff(std::uint32_t targetId);
    void WatchVideo(std::uint32_t userId);
    // The user menu's "观看视频".
    void WatchFromMenu(std::uint32_t userId);
    // The own user paid the gift that opens a charge mic: the holder's video
    // is received at once (the payment stands for his consent).
    void WatchPaidChargeMic(std::uint32_t userId);

    // Events 62, 108, 56, 57, 58 and 66.
    void OnMicChanged(const MicChange& change);
    void OnMicQueue(std::size_t count, const std::uint8_t* ids);
    void OnConnectRequest(const ConnectRecord& request);
    void OnConnectAccepted(const ConnectRecord& answer);
    void OnConnectRefused(const ConnectRecord& answer);
    void OnMediaState(std::uint32_t userId, std::uint8_t audio, std::uint8_t video);

    // The user list is complete (or the own channel changed).
    void OnListComplete();
    void OnUserLeft(std::uint32_t userId);
    // The private view's links of a watch request.
    void AcceptLink(std::uint32_t requesterId);
    void RefuseLink(std::uint32_t requesterId);
    // The room closes.
    void Reset();

    const std::set<std::uint32_t>& Viewers() const { return viewers_; }

private:
    RoomUser& Own();
    bool OwnHas(int action) const;
    void SystemLine(const std::u16string& text);
    void PrivateSystemLine(const std::u16string& text);
    void Line(int view, const std::u16string& html);
    std::u16string NameText(const RoomUser* user) const;
    void MicrophoneOff();
    void StartPublic(RoomUser& user);
    void StartOwnPrivate();
    void OpenPrivate(const RoomUser& user);
    void StopMedia(const RoomUser& user, std::uint32_t oldBits);
    void AddToMicOrder(const RoomUser& user, std::vector<std::uint32_t>& order) const;
    void AddToMicOrder(const RoomUser& user);
    void RemoveFromMicOrder(std::uint32_t userId);
    void AcceptRequest(std::uint32_t requesterId, bool addViewer);
    void RequestLine(const RoomUser& requester);
    void MicChangeLines(const MicChange& change, const RoomUser& target);

    RoomContext& room_;
    CMediaDriver& media_;
    IMediaRequests& requests_;
    std::set<std::uint32_t> viewers_;
    int requestCounter_ = 0;  // the private view's running element number
};

}  // namespace zv::media
