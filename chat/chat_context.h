#pragma once
// What every chat piece shares: the tables, the user's settings, the program
// folder, the clock, and where lines go.
#include <cstdint>
#include <string>

#include "chat/text_info_mgr.h"
#include "config/platform_registry.h"
#include "config/tables/level_table.h"
#include "config/user/user_env.h"

namespace zv {

class EmotionTable;

// Wall-clock time: seconds since 1970 and the local time of day.
class IChatClock {
public:
    virtual std::int64_t Now() const = 0;
    // "%02d:%02d:%02d" of the local time now.
    virtual std::u16string TimeStamp() const = 0;

protected:
    ~IChatClock() = default;
};

class SystemChatClock final : public IChatClock {
public:
    std::int64_t Now() const override;
    std::u16string TimeStamp() const override;
};

enum class ChatView { kPublic = 1, kPrivate = 2, kBroadcast = 3 };

// Line kinds of AppendLine: kind 4 keeps emotion codes as they are.
inline constexpr int kLineChat = 2;
inline constexpr int kLineVerbatim = 4;

// The room window's chat pane and broadcast view as the rules see them.
class IChatOutput {
public:
    virtual void AppendLine(int kind, const std::u16string& html, ChatView view) = 0;
    virtual void AppendBroadcast(const std::u16string& html) = 0;
    // One flash of the main window's task-bar button.
    virtual void FlashWindow() = 0;

protected:
    ~IChatOutput() = default;
};

struct ChatContext {
    const CTextInfoMgr& texts;
    const LevelTable& levels;
    const PlatformRegistry& platforms;
    int currentPlatformId = 0;
    const UserEnv& env;
    std::u16string folder;  // the program folder, as templates address pictures
    const IChatClock& clock;
    IChatOutput& output;
    int speakerPrice = 2000;  // coins per small-speaker line
};

// Text slot 8 with the folder and `message`, in the private view.
void ShowSystemLine(const ChatContext& c, std::u16string_view message);

}  // namespace zv
