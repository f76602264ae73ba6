#pragma once
// A chat line as the chat code handles it: the fields of the room's chat
// record (request 17, event 19) with the names and the text as code-page bytes.
#include <cstdint>
#include <string>

namespace zv {

enum class ChatKind : std::uint8_t {
    Normal = 0,
    Announcement = 1,
    Welcome = 2,
    RoomBroadcast = 3,
    Dice = 5,
    AutoReply = 11,
    Notice = 12,
    ColourBar = 13,
    SmallSpeaker = 15,
};

// The longest text a chat record carries, in bytes.
inline constexpr std::size_t kMaxChatTextBytes = 760;

struct ChatMessage {
    std::uint32_t roomId = 0;
    std::uint32_t platformId = 0;
    std::uint32_t senderId = 0;
    std::uint32_t targetId = 0;  // 0: everybody
    std::uint8_t kind = 0;       // a ChatKind value; others are dropped on arrival
    bool isPrivate = false;
    std::string senderName;  // code-page bytes, at most 31
    std::string targetName;
    std::uint32_t senderLevel = 0;
    std::string text;

    bool Is(ChatKind k) const { return kind == static_cast<std::uint8_t>(k); }
};

}  // namespace zv
