#pragma once
// The room window's chat: the public, private and broadcast web views fed
// with the room's lines, and the chat bar sending through the room's chat
// controller. Names in the lines pick the chat bar's addressee; the bar's and
// the broadcast view's buttons open the broadcast editor, the automatic-reply
// dialog and the level chart; "internal://" links open the internal browser.
#include <QRect>
#include <functional>
#include <memory>

#include "chat/web/chat_pane_view.h"
#include "chat/wnd_auto_reply.h"
#include "chat/wnd_broadcast_edit.h"
#include "chat/wnd_chat.h"
#include "chat/wnd_chat_input.h"
#include "lobby/wnd_reg_new_user.h"
#include "room/window/wnd_room.h"

class QMenu;

namespace zv {

class BroadcastEditView;
class ChatInputView;
class RegNewUserView;
struct SkinResources;

// What the chat bar keeps beyond one room visit, owned by the application.
struct RoomChatSettings {
    UserEnv& env;
    ChatSpeedClocks& clocks;
    const QuickPhrases& phrases;
    TempCache* colourBarCache = nullptr;
    std::function<void()> save;  // the user's settings changed
    std::function<void(QMenu&)> fillGameMenu;  // the bar's game menu
};

class RoomChatPane {
public:
    static constexpr int kSpeakerHeight = 96, kSpeakerMinHeight = 52;

    RoomChatPane(CWndRoom& room, RoomChatSettings settings, const SkinResources& skin, QWidget* parent);
    ~RoomChatPane();

    // The broadcast view takes the top of the public pane.
    void Place(const QRect& publicChat, const QRect& privateChat, const QRect& input);
    CWndChat& pane() { return pane_; }
    ChatPaneViews& views() { return views_; }
    CWndChatInput& input() { return input_; }
    ChatInputView& bar() { return *bar_; }
    // Makes the user the chat bar's addressee (not the own user).
    void PickUser(std::uint32_t userId);
    CWndBroadcastEdit& broadcast() { return broadcast_; }
    CWndRegNewUser& internalBrowser() { return internal_; }

    // The broadcast editor in `mode` (0 房间广播, 1 小喇叭).
    BroadcastEditView& OpenBroadcast(int mode);
    void OpenAutoReply();
    void ShowLevelInfo();

private:
    ChatPaneHost PaneHost();
    void OnNameCommand(unsigned command, std::uint32_t userId);
    void OpenInternal(const std::u16string& address);
    void OnCleared();

    CWndRoom& room_;
    RoomChatSettings settings_;
    const SkinResources& skin_;
    QWidget* parent_;
    CWndChat pane_;
    ChatPaneViews views_;
    CWndChatInput input_;
    CWndBroadcastEdit broadcast_;
    CWndAutoReply autoReply_;
    CWndRegNewUser internal_;
    ChatInputView* bar_;
    BroadcastEditView* broadcastView_ = nullptr;
    RegNewUserView* internalView_ = nullptr;
};

}  // namespace zv
