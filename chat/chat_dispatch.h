#pragma once
// An arriving chat record, handed to the line of its kind.
#include "chat/chat_message.h"

namespace zv {

class CChatRenderer;
class CChatSender;
struct ChatContext;
class IChatRoom;

// Hides an invisible sender's name, then shows the line by its kind and
// answers it with the automatic reply; unknown kinds are dropped.
void DispatchChat(const ChatContext& c, const IChatRoom& room, CChatRenderer& renderer, CChatSender& sender,
                  ChatMessage m);

}  // namespace zv
