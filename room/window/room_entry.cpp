/*
 * Drives one room visit from the main frame. Enter prepares the own user and the join parameters
 * and starts a connect, and Connect picks a server and dials it. The On handlers then react to the
 * socket and to the join reply. A failed connect moves on to the next server until every server
 * has failed once, or the lobby wait has run out more than once; then the entry ends with a
 * message. Join failure 503 asks for the room password and dials again, while other codes show a
 * text and return to the lobby. serverIndex_, failedConnects_ and asking_ carry state across these
 * calls.
 */
#include "room/window/room_entry.h"

#include <algorithm>

#include "platform/code_page.h"
#include "room/session/server_choice.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

// Added to the entry flags in Enter when entry mode 1 is requested and the entrant holds the
// invisible-entry privilege.
constexpr std::uint32_t kInvisibleEntry = 0x800;
constexpr const char16_t* kNoConnection = u"无法与房间服务器建立连接, 请检查本地网络或与官方客服联系！";

// Maps a join failure code to its message. Codes 406 and 407 share one text, and any unlisted code
// gets the general failure text.
std::u16string JoinFailureText(std::uint16_t code) {
    switch (code) {
        case 405: return u"当前用户名密码不对，请关闭客户端后重新登录客户端。";
        case 406:
        case 407: return u"您违返了本站规定，账号已经被封号，请与客服联系！";
        case 409: return u"帐号已经被冻结不能使用，请联系该房间房主或网站客服人员。";
        case 410: return u"因为某些原因, 您在该房间的黑名单内,不能进入.请联系该房间房主或网站客服人员。";
        case 501: return u"该房间已被关闭或未成功运行, 请与官方客服联系！";
        case 502: return u"房间人员已满, VIP会员不受人数限制.请办理VIP会员";
        default: return u"加入房间失败，请与管理员联系.";
    }
}

}  // namespace

// Installs the room frame's reconnect and joinFailed hooks, which capture this object. The object
// must therefore outlive the room frame's use of those hooks.
CRoomEntry::CRoomEntry(CWndRoom& room, CACCClientSocket& socket, RoomRelay& relay)
    : room_(room), socket_(socket), relay_(relay) {
    room_.frame().reconnect = [this](int attempt) { Reconnect(attempt); };
    room_.frame().joinFailed = [this](std::uint16_t code) { OnJoinFailed(code); };
}

void CRoomEntry::SetFrame(WindowId frame, unsigned socketMessage) {
    frame_ = frame;
    socketMessage_ = socketMessage;
}

// asking_ stays set while the prompt is open, so OnJoinFailed can ignore a 503 that arrives during
// it. When the askPassword hook is unset, the dialog service's prompt is used instead. An empty
// result makes Enter refuse.
std::optional<std::u16string> CRoomEntry::AskPassword() {
    asking_ = true;
    auto typed = askPassword ? askPassword() : env().dialogs.AskText(frame_, u"请您输入房间密码", u"房间密码", true);
    asking_ = false;
    return typed;
}

// Single quotes become backquotes and the field is zeroed. Then at most 31 code-page bytes are
// copied, so a longer password keeps only its first 31 bytes and the rest of the field stays zero.
void CRoomEntry::SetRoomPassword(const std::u16string& typed) {
    std::u16string text = typed;
    std::replace(text.begin(), text.end(), u'\'', u'`');
    env().join.roomPassword = {};
    const std::string bytes = ToCodePage(text);
    std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 31), env().join.roomPassword.begin());
}

// Order of steps: refuse room 0; re-show and flash a room already joined with the same id; ask
// before leaving a different joined room; then reset, fill the own user, ask for the password,
// fill the join parameters and connect. The result is one of the EnterRoomResult values.
int CRoomEntry::Enter(const RoomEntryRequest& request, const RoomEntrant& who) {
    if (request.roomId == 0) return kEnterRefused;
    const RoomWindowState& s = room_.State();
    if (s.joined && room_.context().info.roomId == request.roomId) {
        room_.Show(true);
        room_.Flash();
        return kEnterAlreadyThere;
    }
    // Leaving sets leftRoomMark. This makes OnClosed and OnReceiveError ignore the old
    // connection's end, and further down it delays the new connect behind a timer.
    if (s.joined) {
        if (env().dialogs.MessageBox(frame_, u"您正在聊天室里, 是否要关闭原来的聊天室？", u"提示",
                                     MB_YESNO | MB_ICONQUESTION) != IDYES)
            return kEnterStayed;
        relay_.leftRoomMark = true;
        env().handler.SendRemoveUser(env().join.ownId);
        room_.session().CloseRoom(false);
    }
    // The reset comes before the password prompt, so a cancelled prompt still leaves the room
    // emptied.
    room_.Reset();
    RoomUser& me = room_.users().Own();
    me.level = who.level;
    me.nickname = who.nickname;
    me.nicknameWide = ToWide(who.nickname);
    me.signature = who.signature;
    me.signatureWide = ToWide(who.signature);
    std::optional<std::u16string> typed;
    if (request.askPassword) {
        typed = AskPassword();
        if (!typed) return kEnterRefused;
    }
    JoinParams& join = env().join;
    join.Clear();
    join.userId = who.userId;
    join.loginPassword = who.loginPassword;
    join.roomId = request.roomId;
    join.entryParam = request.entryParam;
    if (typed) SetRoomPassword(*typed);
    join.entryFlags = request.entryMode;
    // Copies 31 host bytes and the port for each server slot in the join parameters, so the
    // request must hold at least as many server entries.
    for (std::size_t i = 0; i < join.servers.size(); ++i) {
        std::copy_n(request.servers[i].host, 31, join.servers[i].host);
        join.servers[i].port = request.servers[i].port;
    }
    RoomUser entrant;
    entrant.userId = who.userId;
    entrant.level = who.level;
    // Invisible entry is checked on a temporary RoomUser that holds only the entrant's id and
    // level.
    if (request.entryMode == 1 && HasPrivilege(env().privileges, kPrivEnterInvisibly, entrant))
        join.entryFlags += kInvisibleEntry;
    room_.SetEntry(request.platformId, int(request.roomLayout));
    failedConnects_ = 0;
    if (relay_.leftRoomMark) {
        // The server gets a moment to take the leave before the next join.
        socket_.Close();
        // OnTimer calls Connect once this timer fires, kConnectAfterLeaveMs later.
        env().loop.SetTimer(frame_, kConnectAfterLeaveTimer, kConnectAfterLeaveMs);
    } else {
        // -1 makes Connect choose a server from the network line afresh.
        serverIndex_ = -1;
        Connect();
    }
    return kEnterConnecting;
}

// Does nothing until both the user id and the room id are set. A negative index first takes the
// line's server, and DialledServer then settles the final index. The socket is closed before
// dialling, so only one connection is open.
void CRoomEntry::Connect() {
    const JoinParams& join = env().join;
    if (join.userId == 0 || join.roomId == 0) return;
    if (serverIndex_ < 0)
        serverIndex_ = ServerForLine(env().userEnv.netmode, automaticLine && automaticLine());
    serverIndex_ = DialledServer(serverIndex_, join.servers);
    const ServerAddress& server = join.servers[serverIndex_];
    socket_.Close();
    socket_.Connect(frame_, server.host, server.port, socketMessage_);
}

void CRoomEntry::Reconnect(int attempt) {
    // The first two attempts go to the fastest server, the next ones in turn.
    serverIndex_ = attempt < 2 ? LowestLatencyServer(env().join.servers, serverIndex_) : NextServer(serverIndex_);
    Connect();
}

// The timer is killed before Connect, so each leave leads to exactly one delayed connect.
void CRoomEntry::OnTimer(unsigned id) {
    if (id != kConnectAfterLeaveTimer) return;
    env().loop.KillTimer(frame_, kConnectAfterLeaveTimer);
    Connect();
}

// A reconnect stops reconnecting first. The client check is always sent before the join request.
void CRoomEntry::OnConnected() {
    if (room_.State().roomState == kRoomReconnecting) room_.session().StopReconnecting();
    env().handler.SendClientCheck();
    env().handler.SendJoinRoom();
}

// Clears leftRoomMark so later closes are handled again. While the room is reconnecting and has a
// native window, the room's own retry takes over and nothing else happens here.
void CRoomEntry::OnConnectFailed() {
    relay_.leftRoomMark = false;
    if (room_.State().roomState == kRoomReconnecting && room_.HasNativeWindow()) return;  // the reconnect timer retries
    RetryOrGiveUp(u"错误");
}

// Socket errors count as failed connects only while the room is active.
void CRoomEntry::OnSocketError() {
    relay_.leftRoomMark = false;
    if (room_.State().roomState == kRoomActive) RetryOrGiveUp(u"提示");
}

// With three servers, the third failure in a row gives up, and a second run-out of the lobby wait
// gives up sooner. Giving up ends the wait, makes the room idle and resets the count for the next
// entry. Otherwise the next server is dialled and the wait is restarted.
void CRoomEntry::RetryOrGiveUp(const char16_t* caption) {
    // Every server refusing at once would otherwise be dialled round and round.
    ++failedConnects_;
    const int runOut = wait.runOut ? wait.runOut() : 0;
    if (runOut > 1 || failedConnects_ >= int(env().join.servers.size())) {
        EndWait();
        room_.context().state.roomState = kRoomIdle;
        failedConnects_ = 0;
        env().dialogs.MessageBox(frame_, kNoConnection, caption, MB_OK | MB_ICONERROR);
        return;
    }
    serverIndex_ = NextServer(serverIndex_);
    Connect();
    if (wait.restart) wait.restart();
}

// Ignored when the join was refused, when the close comes from leaving a room, or when no room is
// joined. Otherwise the session's lost-connection handling runs with false.
void CRoomEntry::OnClosed() {
    if (relay_.joinRefused || relay_.leftRoomMark || !room_.InRoom()) return;
    EndWait();
    room_.session().OnConnectionLost(false);
}

// If the session does not take the loss over, the user is told that the connection dropped.
void CRoomEntry::OnReceiveError() {
    if (!room_.InRoom() || relay_.leftRoomMark) return;
    EndWait();
    if (!room_.session().OnConnectionLost(true))
        env().dialogs.MessageBox(frame_, u"网络异常断开连接,请检查本地网络或与官方客服联系！", u"错误",
                                 MB_OK | MB_ICONERROR);
}

// A successful join resets the failure count, so a later connection loss starts counting from
// zero.
void CRoomEntry::OnJoined() {
    EndWait();
    failedConnects_ = 0;
    if (showRoom) showRoom();
}

// A 503 with both ids set asks for the room password, stores it, dials again and restarts the
// wait. If a prompt is already open or the user gives no password, the call ends here with the
// wait already ended.
void CRoomEntry::OnJoinFailed(std::uint16_t code) {
    EndWait();
    const JoinParams& join = env().join;
    if (code == 503 && join.userId != 0 && join.roomId != 0) {
        if (asking_) return;
        if (const auto typed = AskPassword()) {
            SetRoomPassword(*typed);
            Connect();
            if (wait.restart) wait.restart();
        }
        return;
    }
    // A 503 without the join ids shows the 405 text.
    const std::u16string text = code == 503 ? JoinFailureText(405) : JoinFailureText(code);
    env().dialogs.MessageBox(frame_, text, u"提示", MB_OK | MB_ICONINFORMATION);
    // A room already joined does not stay behind the lobby with its timers running.
    if (room_.State().joined) room_.session().CloseRoom(false);
    if (showLobby) showLobby();
}

// Sends the own removal, closes the room session and returns to the lobby, in that order.
void CRoomEntry::Leave() {
    env().handler.SendRemoveUser(env().join.ownId);
    room_.session().CloseRoom(false);
    if (showLobby) showLobby();
}

void CRoomEntry::EndWait() {
    if (wait.end) wait.end();
}

}  // namespace zv
