#pragma once
// The addresses the chat views act on themselves instead of navigating.
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

enum class ChatLinkAction {
    kBrowse,  // not ours: left to the view host
    kNothing,  // "#", "about:blank", "about:blank#": cancelled
    kUser,     // "vornid://id": pick as gift recipient and addressee, locate in the list
    kAgreeConnect,
    kRefuseConnect,
    kConnectVideo,
    kWelcome,
    kThanks,  // "thanks://user-gift-count"
    kLogout,
    kInternal,  // "internal://address": the internal browser window
};

struct ChatLink {
    ChatLinkAction action = ChatLinkAction::kBrowse;
    std::uint32_t id = 0;
    std::uint32_t gift = 0;
    std::uint32_t count = 0;
    std::u16string address;  // internal:// only
};

ChatLink ParseChatLink(std::u16string_view url);

}  // namespace zv
