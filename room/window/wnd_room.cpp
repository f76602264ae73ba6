#include "room/window/wnd_room.h"

#include "app/window_messages.h"
#include "platform/code_page.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

std::u16string Folder(const std::filesystem::path& dir) { return Utf8ToWide(dir.generic_string()); }

}  // namespace

CWndRoom::CWndRoom(const RoomEnv& env)
    : env_(env), users_(env.privileges, env.families), userList_(users_, env.levels, env.privileges) {
    userList_.onChanged = [this] { Changed(); };
    WireUserActions();
}

CWndRoom::~CWndRoom() { Destroy(); }

bool CWndRoom::Create() {
    if (window_) return true;
    window_ = env_.loop.CreateWindow(*this);
    state_.created = true;
    Changed();
    return true;
}

void CWndRoom::Destroy() {
    if (!window_) return;
    env_.loop.DestroyWindow(window_);
    window_ = 0;
    state_ = RoomWindowState{};
}

void CWndRoom::Reset() {
    const int style = state_.layoutStyle;
    const std::uint32_t platform = state_.platformId;
    const bool created = state_.created, visible = state_.visible;
    state_ = RoomWindowState{};
    state_.created = created;
    state_.visible = visible;
    state_.layoutStyle = style;
    state_.platformId = platform;
    userList_.Clear();
    users_.Clear();
    friends_.Clear();
    lines_.Clear();
    Changed();
}

void CWndRoom::SetEntry(std::uint32_t platformId, int layoutStyle) {
    state_.platformId = platformId;
    state_.layoutStyle = layoutStyle >= 1 && layoutStyle <= 3 ? layoutStyle : 1;
    Changed();
}

void CWndRoom::Show(bool visible) {
    state_.visible = visible;
    state_.enabled = visible;
    if (visible) ++state_.raises;
    Changed();
}

void CWndRoom::Flash() {
    ++state_.flashes;
    Changed();
}

void CWndRoom::SetRoomState(int state) {
    state_.roomState = state;
    Changed();
}

void CWndRoom::Welcome(std::uint32_t roomId, const std::u16string& roomName) {
    const RoomUser& own = users_.Own();
    state_.roomId = roomId;
    state_.roomName = roomName;
    state_.caption = u"(" + Utf8ToWide(std::to_string(own.userId)) + u")" + own.nicknameWide + u" 欢迎来到【(" +
                     roomName + u")" + Utf8ToWide(std::to_string(roomId)) + u"】";
    SystemLine(state_.caption);
    Changed();
}

void CWndRoom::SystemLine(const std::u16string& text) {
    AppendPublic(env_.texts.Format(8, {Folder(env_.programDirectory), text}));
}

EntryLineContext CWndRoom::LineContext() const {
    return {env_.levels, env_.texts, Folder(env_.programDirectory)};
}

void CWndRoom::AppendPublic(const std::u16string& html) {
    if (!html.empty()) lines_.Append({2, kPublicView, html});
}

void CWndRoom::AnnounceEntry(const RoomUser& user) {
    const EntryLineContext c = LineContext();
    for (const auto& line : AttributeLines(c, user)) AppendPublic(line);
    if (!env_.userEnv.shiledinoutmsg) AppendPublic(LevelLine(c, user, LevelLineForm::kEntering));
}

void CWndRoom::OnUserEntered(RoomUser* entry) {
    users_.Prepare(*entry);
    RoomUser* user = nullptr;
    users_.AddOrUpdate(entry, user);
    const bool listed = users_.IsListed(*user);
    userList_.ListUser(*user);
    if (listed && user->channelId == users_.Own().channelId && user != &users_.Own()) AnnounceEntry(*user);
}

void CWndRoom::OnUserListed(RoomUser* entry) {
    users_.Prepare(*entry);
    RoomUser* user = nullptr;
    users_.AddOrUpdate(entry, user);
    userList_.ListUser(*user);
}

void CWndRoom::OnUserListComplete() {
    users_.RecomputeRoles();
    if (ChannelRow* own = users_.Channel(users_.Own().channelId)) own->collapsed = false;
    userList_.Relayout();
    // Everybody listed, in every channel, in ascending id order.
    std::vector<const RoomUser*> listed;
    users_.ForEach([&](RoomUser& u) {
        if (users_.IsListed(u)) listed.push_back(&u);
    });
    std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->userId < b->userId; });
    const EntryLineContext c = LineContext();
    for (const RoomUser* u : listed) {
        for (const auto& line : AttributeLines(c, *u)) AppendPublic(line);
        if (!env_.userEnv.shiledinoutmsg) AppendPublic(LevelLine(c, *u, LevelLineForm::kListComplete));
    }
    Changed();
}

void CWndRoom::OnUserLeft(std::uint32_t userId, std::uint32_t kickerId) {
    RoomUser* user = users_.Find(userId);
    if (!user || user == &users_.Own()) return;
    if (!user->Has(kInvisible) && user->channelId == users_.Own().channelId && !env_.userEnv.shiledinoutmsg) {
        const EntryLineContext c = LineContext();
        AppendPublic(kickerId ? KickedLine(c, *user, users_.Find(kickerId), kickerId) : LeftLine(c, *user));
    }
    userList_.UnlistUser(userId);
    users_.Remove(userId);
    userList_.SetMicQueue(userList_.MicQueue());
}

void CWndRoom::AddClosedFriend(std::uint32_t userId) {
    friends_.Add(userId);
    SystemLine(u"添加 " + Utf8ToWide(std::to_string(userId)) + u" 为密友成功");
}

void CWndRoom::CloseRoom(bool keepFriends) {
    if (!keepFriends && users_.Own().userId != 0)
        friends_.Save(ClosedFriends::FilePath(env_.programDirectory, users_.Own().userId));
    const std::uint32_t ownId = users_.Own().userId;
    Reset();
    users_.SetOwnId(ownId);
}

void CWndRoom::WireUserActions() {
    userList_.SetUserAction(ID_USER_ADD_FRIEND, [this](std::uint32_t id) { AddClosedFriend(id); });
}

LResult CWndRoom::OnMessage(unsigned msg, WParam wParam, LParam) {
    if (msg == WM_COMMAND) OnCommand(unsigned(wParam));
    return 0;
}

void CWndRoom::OnCommand(unsigned id) {
    switch (id) {
        case IDC_ROOM_LEAVE:
        case IDC_ROOM_CLOSE:
            state_.closing = true;
            [[fallthrough]];
        case IDC_ROOM_MINIMIZE:
        case IDC_ROOM_MAXIMIZE:
        case IDC_ROOM_LOBBY:
            if (onFrameCommand) onFrameCommand(id);
            break;
        default: break;
    }
}

void CWndRoom::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
