#pragma once
// CWndBroadcastEdit ("公告编辑窗口"): the broadcast editor's logic. A room
// broadcast (mode 0) or a small-speaker line (mode 1; mode 2 the
// cross-platform speaker), wrapped in the editor's own font and sent through
// SendChat.
#include <cstdint>
#include <string>

#include "chat/chat_context.h"
#include "chat/chat_room.h"
#include "chat/chat_sender.h"
#include "chat/wnd_chat_input.h"
#include "platform/dialogs.h"

namespace zv {

class CWndBroadcastEdit {
public:
    static constexpr std::size_t kMaxChars = 380;
    static constexpr std::uint32_t kSpeakerMinBalance = 2000;

    CWndBroadcastEdit(const ChatContext& context, IChatRoom& room, CChatSender& sender, IDialogs& dialogs)
        : font(context.env.chatFont), c_(context), room_(room), sender_(sender), dialogs_(dialogs) {}

    void SetEdit(IChatEdit* edit) { edit_ = edit; }
    void SetOwner(WindowId owner) { owner_ = owner; }
    // The "发 送" button.
    void SendBroadcast();

    // "每条小喇叭消息%d币" with the configured price.
    std::u16string PriceLabel() const;
    static ChatKind KindOfMode(int mode);

    int mode = 0;  // 0 房间广播, 1 小喇叭, 2 cross-platform speaker
    ChatFont font;

private:
    bool Allowed() const;

    const ChatContext& c_;
    IChatRoom& room_;
    CChatSender& sender_;
    IDialogs& dialogs_;
    IChatEdit* edit_ = nullptr;
    WindowId owner_ = 0;
};

}  // namespace zv
