#include "room/views/room_chat_pane.h"

#include <QClipboard>
#include <QGuiApplication>

#include "chat/views/chat_input_view.h"
#include "chat/web/chat_web_view.h"
#include "platform/code_page.h"

namespace zv {

RoomChatPane::RoomChatPane(CWndRoom& room, RoomChatSettings settings, const SkinResources& skin, QWidget* parent)
    : room_(room), settings_(std::move(settings)), pane_(room.chat().emotions(), PaneHost()),
      views_(pane_, QString::fromStdU16String(room.context().Folder()), parent),
      input_(room.chat().context(), settings_.env, room.chat(), room.chat().sender(), settings_.clocks,
             settings_.phrases, settings_.colourBarCache,
             ChatInputHost{.clearPublic = [this] { pane_.ClearPublic(); },
                           .clearPrivate = [this] { pane_.ClearPrivate(); },
                           .openAutoReply = nullptr,
                           .saveSettings = settings_.save}) {
    pane_.SetSender(&room.chat().sender());
    bar_ = new ChatInputView(input_, settings_.env, room.chat().emotions(), settings_.phrases, room.env().loop, skin,
                             ChatInputViewHost{.fontChanged = settings_.save}, parent);
    // The room's lines are already formatted, emotion pictures in place.
    for (const RoomLine& line : room.lines().Lines()) pane_.AppendLine(kLineVerbatim, line.html, ChatView(line.view));
    room.lines().onLine = [this](const RoomLine& line) {
        pane_.AppendLine(kLineVerbatim, line.html, ChatView(line.view));
    };
    room.lines().onCleared = [this] { OnCleared(); };
    views_.speakerView().hide();  // the room's broadcasts go to the public view
}

RoomChatPane::~RoomChatPane() {
    room_.lines().onLine = nullptr;
    room_.lines().onCleared = nullptr;
    delete bar_;  // it calls into input_, which goes with this object before the room's other children
}

void RoomChatPane::Place(const QRect& publicChat, const QRect& privateChat, const QRect& input) {
    views_.publicView().setGeometry(publicChat);
    views_.privateView().setGeometry(privateChat);
    bar_->setGeometry(input);
}

ChatPaneHost RoomChatPane::PaneHost() {
    return ChatPaneHost{.pickUser = [this](std::uint32_t id) { PickUser(id); },
                        .nameCommand = [this](unsigned command, std::uint32_t id) { OnNameCommand(command, id); }};
}

void RoomChatPane::PickUser(std::uint32_t userId) {
    const RoomUser* user = room_.users().Find(userId);
    if (!user || userId == room_.users().Own().userId) return;
    input_.targets().Add(userId, user->nicknameWide);
    bar_->RefreshTargets();
}

void RoomChatPane::OnNameCommand(unsigned command, std::uint32_t userId) {
    const RoomUser* user = room_.users().Find(userId);
    switch (command) {
        case IDM_NAME_COPY_NICKNAME:
            if (user) QGuiApplication::clipboard()->setText(QString::fromStdU16String(user->nicknameWide));
            break;
        case IDM_NAME_COPY_ID: QGuiApplication::clipboard()->setText(QString::number(userId)); break;
        case IDM_NAME_GIFT_TARGET:
        case IDM_NAME_LOCATE: PickUser(userId); break;
        default: break;  // friends and user information have no windows in the room yet
    }
}

void RoomChatPane::OnCleared() {
    pane_.ClearPublic();
    pane_.ClearPrivate();
    input_.Reset();
    bar_->RefreshTargets();
}

}  // namespace zv
