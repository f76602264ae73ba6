#pragma once
// The room window's chat: the public and private web views fed with the
// room's lines, and the chat bar sending through the room's chat controller.
// Names in the lines pick the chat bar's addressee.
#include <QRect>
#include <functional>

#include "chat/web/chat_pane_view.h"
#include "chat/wnd_chat.h"
#include "chat/wnd_chat_input.h"
#include "room/window/wnd_room.h"

namespace zv {

class ChatInputView;
struct SkinResources;

// What the chat bar keeps beyond one room visit, owned by the application.
struct RoomChatSettings {
    UserEnv& env;
    ChatSpeedClocks& clocks;
    const QuickPhrases& phrases;
    TempCache* colourBarCache = nullptr;
    std::function<void()> save;  // the user's settings changed
};

class RoomChatPane {
public:
    RoomChatPane(CWndRoom& room, RoomChatSettings settings, const SkinResources& skin, QWidget* parent);
    ~RoomChatPane();

    void Place(const QRect& publicChat, const QRect& privateChat, const QRect& input);
    CWndChat& pane() { return pane_; }
    ChatPaneViews& views() { return views_; }
    CWndChatInput& input() { return input_; }
    ChatInputView& bar() { return *bar_; }
    // Makes the user the chat bar's addressee (not the own user).
    void PickUser(std::uint32_t userId);

private:
    ChatPaneHost PaneHost();
    void OnNameCommand(unsigned command, std::uint32_t userId);
    void OnCleared();

    CWndRoom& room_;
    RoomChatSettings settings_;
    CWndChat pane_;
    ChatPaneViews views_;
    CWndChatInput input_;
    ChatInputView* bar_;
};

}  // namespace zv
