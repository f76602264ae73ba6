/*
 * Holds the editable state of the room-management window in public fields: the room info form, the
 * notices, the channel manager list, the channel form, the blacklist id and the media server
 * entries. It also keeps the current page and an open flag. Open loads these fields from the room
 * and the settings. The Apply, Add, Remove, Rename and Delete actions turn typed text into values,
 * validate it, check privileges and send requests through room_.env.handler, reporting through
 * message boxes, notice lines or system lines. State changes end in Changed, which calls onChanged
 * if it is set. OnChannelManagers and OnChannelNamesChanged take later updates and return early
 * while the window is closed.
 */
#include "room/manage/wnd_room_mgr.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "net/resolve_host.h"
#include "platform/code_page.h"
#include "room/manage/list_operation.h"
#include "room/user_list/room_roles.h"

namespace zv {
namespace {

// This is the byte limit in the code page for a channel name or password, applied with
// CodePageCut.
constexpr std::size_t kChannelNameBytes = 31;
constexpr std::size_t kNoticeBytes = kMaxNoticeText - 1;

// Zero becomes an empty string, so an unset owner or deputy id shows as a blank field. For
// example, 12345 becomes u"12345".
std::u16string Decimal(std::uint32_t n) { return n ? Utf8ToWide(std::to_string(n)) : u""; }

// A typed id: decimal digits; anything else reads as 0.
std::uint32_t TypedId(const std::u16string& text) {
    const std::string digits = WideToUtf8(text);
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    return error == std::errc() && end == digits.data() + digits.size() ? id : 0;
}

// The code-page bytes of `text`, at most `limit` of them, never half a character.
std::string CodePageCut(const std::u16string& text, std::size_t limit) {
    std::string out;
    for (char16_t c : text) {
        const std::string bytes = ToCodePage(std::u16string_view(&c, 1));
        if (out.size() + bytes.size() > limit) break;
        out += bytes;
    }
    return out;
}

}  // namespace

// Every typed value goes through this before it is checked or sent. Each apostrophe is replaced by
// a backtick.
std::u16string TypedText(std::u16string text) {
    std::replace(text.begin(), text.end(), u'\'', u'`');
    return text;
}

bool CWndRoomMgr::Holds(int action) const { return HasPrivilege(room_.env.privileges, action, room_.users.Own()); }

void CWndRoomMgr::Box(const std::u16string& text, const char16_t* caption) {
    room_.env.dialogs.MessageBox(room_.window, text, caption, MB_OK | MB_ICONINFORMATION);
}

void CWndRoomMgr::Changed() {
    if (onChanged) onChanged();
}

// The media page is always open. The blacklist page is also open, without the privilege, to users
// with the staff level bit and to the room owner and both deputies.
bool CWndRoomMgr::PageEnabled(int page) const {
    const RoomUser& own = room_.users.Own();
    const RoomRoles& roles = room_.users.roles;
    switch (page) {
        case kPageRoomInfo:
        case kPageNotices: return Holds(kPrivRoomInfo);
        case kPageManagers:
        case kPageChannels: return Holds(kPrivManagers);
        case kPageBlacklist:
            return Holds(kPrivBlacklist) || (own.level & kStaffBit) || own.userId == roles.ownerId ||
                   own.userId == roles.deputyId1 || own.userId == roles.deputyId2;
        case kPageMedia: return true;
        default: return false;
    }
}

// Fields are loaded before open_ is set. OnChannelNamesChanged runs after it because it returns
// early while the window is closed, and it picks a manager channel if none is valid. ShowPage
// comes last so that opening on the manager page requests that channel's list.
void CWndRoomMgr::Open(int page) {
    FillInfo();
    for (int slot = 0; slot < kNoticeSlots; ++slot) notices[slot] = settings_.Notice(slot);
    channels = {};
    blacklistId.clear();
    ReloadMediaServers();
    open_ = true;
    OnChannelNamesChanged();
    ShowPage(page);
}

void CWndRoomMgr::Close() {
    open_ = false;
    Changed();
}

// An out-of-range page is ignored without calling Changed. Entering the manager page requests the
// list again for the current channel.
void CWndRoomMgr::ShowPage(int page) {
    if (page < 0 || page >= kRoomMgrPageCount) return;
    page_ = page;
    if (page == kPageManagers && managers.channelId) ChooseManagerChannel(managers.channelId);
    Changed();
}

// initialInfo_ is a snapshot of the loaded form. ApplyRoomInfo compares against it to decide
// whether only the switches changed and whether the password was touched.
void CWndRoomMgr::FillInfo() {
    const RoomInformation& r = room_.info;
    info.name = ToWide(r.roomName);
    info.topic = ToWide(r.roomText);
    info.password = info.confirm = ToWide(settings_.RoomPassword());
    info.ownerId = Decimal(r.ownerId);
    info.deputyId1 = Decimal(r.deputyId1);
    info.deputyId2 = Decimal(r.deputyId2);
    info.switches = r.roomSwitches;
    info.clearPassword = false;
    initialInfo_ = info;
}

// Lengths are counted in UTF-16 units after TypedText. A name must be 4 to 15 units long, a topic
// at most 30, and a password at most 15.
void CWndRoomMgr::ApplyRoomInfo() {
    if (!Holds(kPrivRoomInfo))
        return manager_.NoticeLine(u"&nbsp;对不起, 您没有修改房间信息的权限, 请查看权限说明。");
    const std::u16string name = TypedText(info.name), topic = TypedText(info.topic);
    const std::u16string password = TypedText(info.password);
    if (name.size() < 4 || name.size() > 15)
        return Box(u"房间名字太短，不能少于4个字符且不能超过15个字符，请重新输入");
    if (topic.size() > 30) return Box(u"主题信息不能超过30个字符，请重新输入");
    if (!info.clearPassword) {
        if (info.password != info.confirm) return Box(u"两次输入的密码不一样，请重新输入");
        if (password.size() > 15) return Box(u"密码不能超过15个字符，请重新输入。");
    }
    // When the form matches the snapshot once the switches are ignored, only the room state is
    // uploaded. Toggling just one switch, for example, sends SendUploadRoomState, and so does
    // pressing Apply with nothing changed.
    RoomInfoForm others = info;
    others.switches = initialInfo_.switches;
    if (others == initialInfo_) {
        room_.env.handler.SendUploadRoomState(room_.info.roomId, info.switches);
        manager_.NoticeLine(u"上传房间状态请求已发送，等待服务器回应。");
        return;
    }
    RoomInfoRecord r{};
    r.roomId = room_.info.roomId;
    r.ownerId = TypedId(info.ownerId);
    r.deputyId1 = TypedId(info.deputyId1);
    r.deputyId2 = TypedId(info.deputyId2);
    r.roomSwitches = info.switches;
    SetField(r.roomName, sizeof r.roomName, ToCodePage(name));
    SetField(r.roomText, sizeof r.roomText, ToCodePage(topic));
    // The password is sent only when clearing is requested or either password field differs from
    // the snapshot. Otherwise passwordChanged stays 0 from the zeroed record.
    if (info.clearPassword || info.password != initialInfo_.password || info.confirm != initialInfo_.confirm) {
        r.passwordChanged = 1;  // the handler scrambles the field
        SetField(r.password, sizeof r.password, info.clearPassword ? std::string() : ToCodePage(password));
    }
    room_.env.handler.SendUploadRoomInfo(r);
    manager_.NoticeLine(u"上传房间信息请求已发送，等待服务器回应。");
}

// The length limit is checked for every slot before the privilege. Unchanged slots are skipped,
// except the recharge-picture slot, which is always sent. Each text is cut to kNoticeBytes in the
// code page.
void CWndRoomMgr::ApplyNotices() {
    for (const std::u16string& text : notices)
        if (text.size() > kMaxNoticeChars) return Box(u"房间公告太长, 不能超过250个字符，请重新输入!");
    if (!Holds(kPrivRoomInfo))
        return manager_.NoticeLine(u"&nbsp;对不起, 您没有修改房间公告的权限, 请查看权限说明。");
    for (int slot = 0; slot < kNoticeSlots; ++slot) {
        const std::u16string text = TypedText(notices[slot]);
        if (slot != kNoticeRechargePicture && text == settings_.Notice(slot)) continue;
        room_.env.handler.SendUploadNotice(room_.info.roomId, static_cast<std::uint16_t>(slot),
                                           CodePageCut(text, kNoticeBytes));
    }
    manager_.NoticeLine(u"上传房间公告信息请求已发送，等待服务器回应。");
}

// An unknown channel is ignored. The new list does not arrive here; it comes later through
// OnChannelManagers, and until then ids still holds the previous channel's list.
void CWndRoomMgr::ChooseManagerChannel(std::uint32_t channelId) {
    const ChannelRow* channel = room_.users.Channel(channelId);
    if (!channel) return;
    managers.channelId = channelId;
    managers.selected = -1;
    room_.env.handler.SendRequestManagerList(room_.info.roomId, channelId, ToCodePage(channel->name),
                                             static_cast<std::uint16_t>(managers.ids.size()));
    Changed();
}

void CWndRoomMgr::OnChannelManagers(std::uint32_t channelId, const std::vector<std::uint32_t>& ids) {
    // Replies for another channel or while the window is closed are dropped, so a late reply
    // cannot overwrite the list after the channel has changed.
    if (!open_ || channelId != managers.channelId) return;
    managers.ids = ids;
    managers.selected = -1;
    Changed();
}

void CWndRoomMgr::AddManagerId() {
    if (!Holds(kPrivManagers))
        return manager_.NoticeLine(u"&nbsp;对不起, 您没有添加房间管理员的权限, 请查看权限说明。");
    // The id must be non-zero, the list must be below kMaxManagers and the id must not already be
    // in it. The typed text is cleared only when the id is added.
    const std::uint32_t id = TypedId(TypedText(managers.typedId));
    if (id == 0) return Box(u"请输入正确的用户号码");
    if (managers.ids.size() >= kMaxManagers) return Box(u"管理人数不能超过200个");
    if (std::find(managers.ids.begin(), managers.ids.end(), id) != managers.ids.end())
        return Box(u"该用户已经存在列表中");
    managers.ids.push_back(id);
    managers.typedId.clear();
    Changed();
}

void CWndRoomMgr::RemoveManagerId() {
    if (managers.selected < 0 || std::size_t(managers.selected) >= managers.ids.size())
        return Box(u"请从列表中选择用户");
    if (!Holds(kPrivManagers))
        return manager_.NoticeLine(u"&nbsp;对不起, 您没有删除房间管理员的权限, 请查看权限说明。");
    // The selection is reset because the erased row's index now points to a different id.
    managers.ids.erase(managers.ids.begin() + managers.selected);
    managers.selected = -1;
    Changed();
}

// The whole local list is uploaded for the chosen channel, replacing nothing locally.
void CWndRoomMgr::ApplyManagers() {
    const ChannelRow* channel = room_.users.Channel(managers.channelId);
    if (!channel) return Box(u"请选择频道");
    if (managers.ids.size() > kMaxManagers) return Box(u"添加的管理人数太多了, 请删减后再添加");
    room_.env.handler.SendUploadManagerList(room_.info.roomId, channel->channelId, ToCodePage(channel->name),
                                            managers.ids);
    manager_.NoticeLine(u"上传房间管理员列表请求已发送，等待服务器回应。");
}

const ChannelRow* CWndRoomMgr::Chosen() const {
    // A selected value of 0 means no channel is chosen.
    return channels.selected ? room_.users.Channel(channels.selected) : nullptr;
}

void CWndRoomMgr::SelectChannel(std::uint32_t channelId) {
    const ChannelRow* channel = room_.users.Channel(channelId);
    // An unknown id clears the selection but leaves the form fields as they were.
    channels.selected = channel ? channelId : 0;
    if (channel) {
        channels.name = channel->name;
        channels.password = channels.confirm = ToWide(channel->password);
        channels.iconKind = channel->iconKind;
    }
    Changed();
}

// The checks run in this order: empty name, duplicate name among existing channels, channel limit,
// then privilege. newName is cleared whether or not the request was sent.
void CWndRoomMgr::AddChannel() {
    const std::u16string name = TypedText(channels.newName);
    if (name.empty()) return Box(u"频道名必须填写! 请重新输入频道名");
    for (const auto& channel : room_.users.Channels())
        if (channel->name == name) return Box(u"此频道已经存在! 请重新输入频道名", u"错误");
    if (room_.users.Channels().size() >= kMaxChannels) return Box(u"频道数量已瞒, 不能添加更多的频道!");
    if (!Holds(kPrivManagers)) {
        room_.SystemLine(u"没有权限!");
    } else {
        // A new channel is sent with channel id 0, no password and icon 0.
        room_.env.handler.SendListOperation(MakeChannelOperation(room_.info.roomId, room_.users.Own().userId, 0,
                                                                 kListAddChannel,
                                                                 CodePageCut(name, kChannelNameBytes), "", 0));
        room_.SystemLine(u"增加频道请求已发送!");
    }
    channels.newName.clear();
    Changed();
}

void CWndRoomMgr::RenameChannel() {
    const ChannelRow* channel = Chosen();
    if (!channel) return Box(u"请从列表中选择用户");
    const std::u16string name = TypedText(channels.name), password = TypedText(channels.password);
    if (name.empty()) return Box(u"频道名必须填写! 请重新输入频道名");
    // The confirmation must match only when the typed password differs from the channel's stored
    // one.
    if (ToCodePage(password) != channel->password && channels.password != channels.confirm)
        return Box(u"两次输入的频道密码不一致!");
    if (!Holds(kPrivManagers)) return room_.SystemLine(u"没有权限!");
    const auto icon = static_cast<std::uint8_t>(std::clamp(channels.iconKind, 0, 4));
    room_.env.handler.SendListOperation(MakeChannelOperation(room_.info.roomId, room_.users.Own().userId,
                                                             channel->channelId, kListRenameChannel,
                                                             CodePageCut(name, kChannelNameBytes),
                                                             CodePageCut(password, kChannelNameBytes), icon));
    room_.SystemLine(u"修改频道请求已发送!");
}

void CWndRoomMgr::DeleteChannel() {
    const ChannelRow* channel = Chosen();
    if (!channel) return Box(u"请从列表中选择用户");
    // The default channel cannot be deleted, but RenameChannel still accepts it.
    if (channel->pinned) return room_.SystemLine(u"默认频道禁止删除, 但你可以修改其名字!");
    if (!Holds(kPrivManagers)) return room_.SystemLine(u"没有权限!");
    room_.env.handler.SendListOperation(MakeChannelOperation(room_.info.roomId, room_.users.Own().userId,
                                                             channel->channelId, kListDeleteChannel, "", "", 0));
    room_.SystemLine(u"删除频道请求已发送!");
}

void CWndRoomMgr::AddBlacklist() {
    // A malformed id reaches manager_ as 0, and manager_ handles both the checks and the sending.
    manager_.AddToBlacklist(TypedId(TypedText(blacklistId)), BlacklistSource::kWindow);
}

void CWndRoomMgr::RemoveBlacklist() { manager_.RemoveFromBlacklist(TypedId(TypedText(blacklistId))); }

void CWndRoomMgr::OnChannelNamesChanged() {
    if (!open_) return;
    // The channel form is dropped if its channel no longer exists. Manager state is reset to the
    // first remaining channel when its channel is gone.
    if (channels.selected && !room_.users.Channel(channels.selected)) channels = {};
    if (!room_.users.Channel(managers.channelId)) {
        managers = {};
        if (!room_.users.Channels().empty()) managers.channelId = room_.users.Channels().front()->channelId;
    }
    Changed();
}

void CWndRoomMgr::ReloadMediaServers() {
    mediaServers = {};
    const std::u16string all = ToWide(room_.info.mediaServers);
    std::size_t from = 0;
    for (MediaServerField& field : mediaServers) {
        if (from > all.size()) break;
        const std::size_t end = std::min(all.find(u';', from), all.size());
        const std::u16string item = all.substr(from, end - from);
        const std::size_t colon = item.rfind(u':');
        field.address = item.substr(0, colon);
        if (colon != std::u16string::npos) field.port = item.substr(colon + 1);
        from = end + 1;
    }
    Changed();
}

// A separator is added before the skip check, so an empty entry keeps its position. Entries 0 and
// 2 filled with entries 1 and 3 empty produce "a:p;;c:q;", which ReloadMediaServers maps back to
// slots 0 and 2. Entry 0 always needs a valid address and port.
void CWndRoomMgr::ApplyMediaServers() {
    if (!MediaServersEditable()) return room_.SystemLine(u"没有权限!");
    std::string text;
    for (std::size_t i = 0; i < mediaServers.size(); ++i) {
        const std::string address = WideToUtf8(TypedText(mediaServers[i].address));
        const std::uint32_t port = TypedId(TypedText(mediaServers[i].port));
        if (i > 0) text += ';';
        if (address.empty() && mediaServers[i].port.empty() && i > 0) continue;  // an unused entry
        if (!IsDottedAddress(address)) return Box(u"请输入正确的IP地址，例如 192.168.0.1");
        if (port == 0 || port > 0xFFFF) return Box(u"请输入正确的端口号(1-65535)");
        text += address + ':' + std::to_string(port);
    }
    // The room's string is replaced before the callback runs, and it is reloaded afterwards so the
    // fields show the normalized text.
    room_.info.mediaServers = text;
    if (onMediaServersChanged) onMediaServersChanged();
    room_.SystemLine(u"媒体服务器修改成功，音视频已改经新的服务器。");
    ReloadMediaServers();
}

}  // namespace zv
