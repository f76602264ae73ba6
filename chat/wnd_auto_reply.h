#pragma once
// CWndAutoReply: the automatic reply and welcome texts. The two check buttons
// change the settings at once; the texts are kept only by OK, which also saves
// the settings files.
#include <functional>
#include <string>

#include "config/user/user_env.h"

namespace zv {

class CWndAutoReply {
public:
    static constexpr std::size_t kMaxChars = 200;

    CWndAutoReply(UserEnv& env, std::function<void()> save) : env_(env), save_(std::move(save)) {}

    // Fills the edits from the settings.
    void Open();
    void FlipReply() { env_.reply = !env_.reply; }
    void FlipWelcome() { env_.welcome = !env_.welcome; }
    void Ok();
    void Cancel() { Open(); }

    // The edits' texts, each held to 200 characters.
    void SetReplyText(std::u16string text);
    void SetWelcomeText(std::u16string text);
    const std::u16string& replyText() const { return reply_; }
    const std::u16string& welcomeText() const { return welcome_; }
    const UserEnv& env() const { return env_; }

private:
    UserEnv& env_;
    std::function<void()> save_;
    std::u16string reply_, welcome_;
};

}  // namespace zv
