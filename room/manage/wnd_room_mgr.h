#pragma once
// CWndRoomMgr: the room management window's logic. Its pages edit the room
// information with the switches, the three notices, a channel's managers,
// the channels, the blacklist and the media servers this client uses in the
// room. Each page is enabled by the right it needs; every text read from an
// edit box has its "'" turned into "`" before use.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "room/manage/room_manager.h"
#include "room/manage/room_settings.h"
#include "room/session/room_context.h"
#include "room/user_list/privilege_check.h"

namespace zv {

enum RoomMgrPage : int {
    kPageRoomInfo = 0,
    kPageNotices,
    kPageManagers,
    kPageChannels,
    kPageBlacklist,
    kPageMedia,
    kRoomMgrPageCount,
};

// Room switch bits, as the information page labels them.
enum RoomSwitch : std::uint32_t {
    kSwitchNoWhisper = 0x0001,
    kSwitchNoDice = 0x0010,
    kSwitchNoPublicMic = 0x0100,
    kSwitchAutoMicQueue = 0x1000,
};

struct RoomInfoForm {
    std::u16string name, topic, password, confirm, ownerId, deputyId1, deputyId2;
    std::uint32_t switches = 0;
    bool clearPassword = false;
    bool operator==(const RoomInfoForm&) const = default;
};

struct ChannelForm {
    std::uint32_t selected = 0;  // channel id, 0: none chosen
    std::u16string name, password, confirm;
    int iconKind = 0;  // 0..4
    std::u16string newName;  // the add box
};

// One media server as typed: a dotted IPv4 address and a port; both empty
// leaves the entry unused.
struct MediaServerField {
    std::u16string address, port;
    bool operator==(const MediaServerField&) const = default;
};

struct ManagerForm {
    std::uint32_t channelId = 0;
    std::vector<std::uint32_t> ids;
    int selected = -1;
    std::u16string typedId;
};

class CWndRoomMgr {
public:
    static constexpr std::size_t kMaxNoticeChars = 250;
    static constexpr std::size_t kMaxChannels = 20;
    static constexpr std::size_t kMediaServerCount = 4;

    CWndRoomMgr(RoomContext& room, RoomManager& manager, RoomSettings& settings)
        : room_(room), manager_(manager), settings_(settings) {}

    // Fills every page from the room and shows the window on `page`.
    void Open(int page = kPageRoomInfo);
    void Close();
    bool IsOpen() const { return open_; }
    int CurrentPage() const { return page_; }
    void ShowPage(int page);
    bool PageEnabled(int page) const;

    // Room information and switches.
    RoomInfoForm info;
    void ApplyRoomInfo();
    // Notices, by slot.
    std::array<std::u16string, kNoticeSlots> notices;
    void ApplyNotices();
    // Managers of one channel.
    ManagerForm managers;
    void ChooseManagerChannel(std::uint32_t channelId);
    void AddManagerId();
    void RemoveManagerId();
    void ApplyManagers();
    // Channels.
    ChannelForm channels;
    void SelectChannel(std::uint32_t channelId);
    void AddChannel();
    void RenameChannel();
    void DeleteChannel();
    // Blacklist: an id typed in the box.
    std::u16string blacklistId;
    void AddBlacklist();
    void RemoveBlacklist();

    // The room's channel list or one channel's managers came.
    void OnChannelNamesChanged();
    void OnChannelManagers(std::uint32_t channelId, const std::vector<std::uint32_t>& ids);
    // The own rights may have changed.
    void OnRolesChanged() { Changed(); }

    // Media servers in the order of the room's server text: two of the
    // telecom line, then two of the other line. Everyone sees them; changing
    // them needs the room-information right. A change holds for this client
    // until the room server sends its servers again.
    std::array<MediaServerField, kMediaServerCount> mediaServers;
    bool MediaServersEditable() const { return Holds(kPrivRoomInfo); }
    void ReloadMediaServers();  // the room's current servers again
    void ApplyMediaServers();
    const RoomContext& room() const { return room_; }

    std::function<void()> onChanged;
    // The room's media servers were changed here: the engine follows them.
    std::function<void()> onMediaServersChanged;

private:
    bool Holds(int action) const;
    void Box(const std::u16string& text, const char16_t* caption = u"提示");
    void FillInfo();
    RoomInfoForm initialInfo_;
    const ChannelRow* Chosen() const;
    void Changed();

    RoomContext& room_;
    RoomManager& manager_;
    RoomSettings& settings_;
    bool open_ = false;
    int page_ = kPageRoomInfo;
};

// The text with every "'" turned into "`", as the room's dialogs use typed texts.
std::u16string TypedText(std::u16string text);

}  // namespace zv
