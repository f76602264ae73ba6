#pragma once
// Lines of the broadcast view: room broadcasts and small-speaker lines
// (rule V), notices (rule N) and the lines of event 189.
#include <cstdint>
#include <string_view>

#include "chat/chat_context.h"
#include "chat/chat_message.h"

namespace zv {

// Kinds 3 and 15; nothing when the sender's level has no row.
void RenderBroadcast(const ChatContext& c, const ChatMessage& m);
// Kind 12.
void RenderNotice(const ChatContext& c, const ChatMessage& m);
// Event 189: shown when its first field is 1.
void RenderBroadcastEvent(const ChatContext& c, std::uint32_t field, std::string_view text);

}  // namespace zv
