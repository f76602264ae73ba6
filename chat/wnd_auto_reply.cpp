/*
 * Keeps edited reply and welcome texts, cut to kMaxChars, apart from the settings until Ok writes
 * them back.
 */
#include "chat/wnd_auto_reply.h"

namespace zv {

void CWndAutoReply::Open() {
    reply_ = env_.autoReplyText.substr(0, kMaxChars);
    welcome_ = env_.welcomeText.substr(0, kMaxChars);
}

void CWndAutoReply::SetReplyText(std::u16string text) { reply_ = text.substr(0, kMaxChars); }
void CWndAutoReply::SetWelcomeText(std::u16string text) { welcome_ = text.substr(0, kMaxChars); }

// Writes both texts into the settings, then saves only if a save callback was given.
void CWndAutoReply::Ok() {
    env_.autoReplyText = reply_;
    env_.welcomeText = welcome_;
    if (save_) save_();
}

}  // namespace zv
