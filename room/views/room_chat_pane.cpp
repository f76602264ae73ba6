/*
 * Builds the room's chat from the room's chat controller: the chat web views, the input logic and
 * its bar, the broadcast editor logic, the automatic-reply logic and the internal browser, wired
 * together by callbacks. Lines the room already holds are replayed into the pane, and the room's
 * onLine and onCleared callbacks feed it after that. A user leaving is dropped from the bar's
 * addressees. The broadcast editor and internal browser views are made on first use and kept,
 * while the auto-reply and level dialogs are made anew on each call and delete themselves on
 * close.
 */
#include "room/views/room_chat_pane.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <algorithm>

#include "chat/views/auto_reply_view.h"
#include "chat/views/broadcast_edit_view.h"
#include "chat/views/chat_input_view.h"
#include "chat/views/level_info_view.h"
#include "lobby/views/reg_new_user_view.h"
#include "platform/code_page.h"

namespace zv {

// Member order in the header decides construction order. pane_ exists before views_ and input_ use
// it. settings_ is moved in before input_ and autoReply_ read settings_.env and settings_.save, so
// those reads must use the member, not the moved-from parameter.
RoomChatPane::RoomChatPane(CWndRoom& room, RoomChatSettings settings, const SkinResources& skin, QWidget* parent)
    : room_(room), settings_(std::move(settings)), skin_(skin), parent_(parent),
      pane_(room.env().loop, room.chat().emotions(), PaneHost()), views_(pane_, parent),
      input_(room.chat().context(), settings_.env, room.chat(), room.chat().sender(), settings_.clocks,
             settings_.phrases, settings_.colourBarCache,
             ChatInputHost{.clearPublic = [this] { pane_.ClearPublic(); },
                           .clearPrivate = [this] { pane_.ClearPrivate(); },
                           .openAutoReply = [this] { OpenAutoReply(); },
                           .saveSettings = settings_.save}),
      broadcast_(room.chat().context(), room.chat(), room.chat().sender(), room.env().dialogs),
      autoReply_(settings_.env, settings_.save), internal_(room.env().loop, CWndRegNewUser::Role::kInternalBrowser) {
    pane_.SetSender(&room.chat().sender());
    broadcast_.SetOwner(room.Window());
    // bar_ is a raw pointer made here and deleted in the destructor. Its host opens the broadcast
    // editor in mode 0 and the level chart.
    bar_ = new ChatInputView(input_, settings_.env, room.chat().emotions(), settings_.phrases, room.env().loop, skin,
                             ChatInputViewHost{.openBroadcast = [this] { OpenBroadcast(0); },
                                               .showLevelInfo = [this] { ShowLevelInfo(); },
                                               .fillGameMenu = settings_.fillGameMenu,
                                               .fontChanged = settings_.save},
                             parent);
    // The speaker view's own button opens the same editor, in mode 1.
    views_.speakerView().onSendSpeaker = [this] { OpenBroadcast(1); };
    // The room's lines are already formatted, emotion pictures in place.
    for (const RoomLine& line : room.lines().Lines()) pane_.AppendLine(kLineVerbatim, line.html, ChatView(line.view));
    // Set after the replay above, so each stored line is appended exactly once and later lines
    // arrive only through this callback.
    room.lines().onLine = [this](const RoomLine& line) {
        pane_.AppendLine(kLineVerbatim, line.html, ChatView(line.view));
    };
    room.lines().onCleared = [this] { OnCleared(); };
    // A departing user leaves the addressee list, and the bar redraws its list to match.
    room.chat().onUserLeft = [this](std::uint32_t id) {
        input_.targets().Remove(id);
        bar_->RefreshTargets();
    };
}

// Each room callback captures this, so all three are cleared before any member is destroyed;
// otherwise the room could call into a dead object.
RoomChatPane::~RoomChatPane() {
    room_.lines().onLine = nullptr;
    room_.lines().onCleared = nullptr;
    room_.chat().onUserLeft = nullptr;
    delete internalView_;
    delete broadcastView_;  // its edit is the broadcast logic's
    delete bar_;  // it calls into input_, which goes with this object before the room's other children
}

void RoomChatPane::Place(const QRect& publicChat, const QRect& privateChat, const QRect& input) {
    // One line of broadcasts under the tip bar at least, a third of the pane when it is tall.
    const int speaker = std::clamp(publicChat.height() / 3, kSpeakerMinHeight, kSpeakerHeight);
    views_.speakerView().setGeometry(publicChat.left(), publicChat.top(), publicChat.width(), speaker);
    // The public view takes what is left, one pixel below the speaker view.
    views_.publicView().setGeometry(publicChat.adjusted(0, speaker + 1, 0, 0));
    views_.privateView().setGeometry(privateChat);
    bar_->setGeometry(input);
}

// Runs while pane_ is still being constructed, so the lambdas only capture; they use members
// later, when the pane calls them. A pick both sets the addressee and scrolls the user list to
// that user.
ChatPaneHost RoomChatPane::PaneHost() {
    media::RoomMics& mics = room_.mics();
    return ChatPaneHost{.pickUser =
                            [this](std::uint32_t id) {
                                PickUser(id);
                                room_.userList().LocateUser(id);
                            },
                        .agreeConnect = [&mics](std::uint32_t id) { mics.AcceptLink(id); },
                        .refuseConnect = [&mics](std::uint32_t id) { mics.RefuseLink(id); },
                        .connectVideo = [&mics](std::uint32_t id) { mics.WatchVideo(id); },
                        .leaveRoom = [this](std::uint32_t n) { room_.chat().LogOut(n); },
                        .openInternal = [this](const std::u16string& address) { OpenInternal(address); },
                        .nameCommand = [this](unsigned command, std::uint32_t id) { OnNameCommand(command, id); },
                        .flash = [this] { room_.Flash(); }};
}

// Unknown ids and the own user are ignored, so only someone present in the room can become the
// addressee.
void RoomChatPane::PickUser(std::uint32_t userId) {
    const RoomUser* user = room_.users().Find(userId);
    if (!user || userId == room_.users().Own().userId) return;
    input_.targets().Add(userId, user->nicknameWide);
    bar_->RefreshTargets();
}

// Only the nickname copy needs the user record; the other commands use just the id, so they still
// run when the id is not in the room's users. Unknown commands do nothing.
void RoomChatPane::OnNameCommand(unsigned command, std::uint32_t userId) {
    const RoomUser* user = room_.users().Find(userId);
    switch (command) {
        case IDM_NAME_COPY_NICKNAME:
            if (user) QGuiApplication::clipboard()->setText(QString::fromStdU16String(user->nicknameWide));
            break;
        case IDM_NAME_COPY_ID: QGuiApplication::clipboard()->setText(QString::number(userId)); break;
        case IDM_NAME_ADD_FRIEND: room_.userEvents().AddClosedFriend(userId); break;
        case IDM_NAME_INFO: room_.userEvents().ShowUserInfo(userId); break;
        case IDM_NAME_GIFT_TARGET: PickUser(userId); break;
        case IDM_NAME_LOCATE: room_.userList().LocateUser(userId); break;
        default: break;
    }
}

// The mode is stored on the logic before the view is made or its mode list is set, so both agree.
// Later calls reuse the one view, switch its mode, and show and raise it.
BroadcastEditView& RoomChatPane::OpenBroadcast(int mode) {
    broadcast_.mode = mode;
    if (!broadcastView_) broadcastView_ = new BroadcastEditView(broadcast_, room_.chat().emotions(), parent_);
    broadcastView_->modes().setCurrentIndex(mode);
    broadcastView_->show();
    broadcastView_->raise();
    return *broadcastView_;
}

// A fresh dialog on every call; WA_DeleteOnClose frees it when it closes.
void RoomChatPane::OpenAutoReply() {
    auto* dialog = new AutoReplyView(autoReply_, parent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void RoomChatPane::ShowLevelInfo() {
    auto* chart = new LevelInfoView(QString::fromStdU16String(room_.context().Folder()), parent_);
    chart->setAttribute(Qt::WA_DeleteOnClose);
    chart->show();
}

// The view is made once, on the first internal link. Every link, including that first one, is
// opened through the logic, and the view follows it.
void RoomChatPane::OpenInternal(const std::u16string& address) {
    if (!internalView_) internalView_ = new RegNewUserView(internal_, room_.env().loop, skin_, parent_);
    internal_.Open(address);
}

// Both panes are emptied and the input reset, then the bar redraws so its addressees match the
// reset input.
void RoomChatPane::OnCleared() {
    pane_.ClearPublic();
    pane_.ClearPrivate();
    input_.Reset();
    bar_->RefreshTargets();
}

}  // namespace zv
