#pragma once
// CWndChatInput: the chat bar's logic. The view owns the rich edit and the
// toolbar; this class holds the addressee list and the whisper box, applies
// the sending rules of the bar (typed lines, quick phrases, colour bars,
// dice) and the bar's keys and menu commands.
#include <cstdint>
#include <functional>
#include <string>

#include "chat/chat_context.h"
#include "chat/chat_room.h"
#include "chat/chat_sender.h"
#include "chat/chat_targets.h"
#include "chat/quick_phrases.h"
#include "config/user/temp_cache.h"

namespace zv {

// The rich edit as the rules see it.
class IChatEdit {
public:
    // The typed text without the pictures.
    virtual std::u16string Text() const = 0;
    virtual bool HasEmotion() const = 0;
    // Every picture replaced by its emotion code, then the whole text.
    virtual std::u16string TextWithCodes() = 0;
    // Adds text after everything in the edit and puts the caret there.
    virtual void AppendText(const std::u16string& text) = 0;
    virtual void Clear() = 0;
    virtual void Focus() = 0;

protected:
    ~IChatEdit() = default;
};

// The speed clocks kept for the whole run (seconds since 1970).
struct ChatSpeedClocks {
    std::int64_t lastInputSendTime = 0;
    std::int64_t lastQuickPhraseTime = 0;
    std::int64_t lastDiceTime = 0;
};

// What the bar's commands ask of the room window.
struct ChatInputHost {
    std::function<void()> clearPublic, clearPrivate, openAutoReply, saveSettings;
};

enum class ChatKey { kEnter, kEscape, kS, kOther };

class CWndChatInput {
public:
    // `settings`: the user's settings the bar's menus switch.
    CWndChatInput(const ChatContext& context, UserEnv& settings, IChatRoom& room, CChatSender& sender,
                  ChatSpeedClocks& clocks, const QuickPhrases& phrases, TempCache* colourBarCache, ChatInputHost host);

    void SetEdit(IChatEdit* edit) { edit_ = edit; }
    // Entering a room: empty edit, "大家" alone.
    void Reset();

    void Send();
    void SendQuickPhrase(int n);
    void SendColourBar(int n);
    void ThrowDice();

    // True when the key is swallowed.
    bool OnKey(ChatKey key, bool ctrl, bool alt);
    void OnCommand(unsigned command);
    // Whether a check item of the bar's menus is checked.
    bool IsChecked(unsigned command) const;

    ChatTargets& targets() { return targets_; }
    const ChatTargets& targets() const { return targets_; }
    bool whisper = false;

private:
    bool EffectivePrivate() const;
    bool TargetIsSelf(std::u16string_view message) const;
    void SendFormatted(const std::u16string& text, bool isPrivate);

    const ChatContext& c_;
    UserEnv& settings_;
    IChatRoom& room_;
    CChatSender& sender_;
    ChatSpeedClocks& clocks_;
    const QuickPhrases& phrases_;
    TempCache* colourBarCache_;
    ChatInputHost host_;
    IChatEdit* edit_ = nullptr;
    ChatTargets targets_;
};

}  // namespace zv
