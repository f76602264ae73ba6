#pragma once
// One chat document (public, private or broadcast view) on the HTML view
// host: fragments appended at its end, emptied when it has taken more than
// 200, so a busy room never grows a view without bound. Every navigation is
// the pane's to decide; the view itself never leaves its document.
#include <functional>
#include <string>

#include "lobby/html_wnd.h"

namespace zv {

// Control ids of the chat pane's views.
enum ChatViewControl : int {
    IDC_CHAT_PUBLIC_VIEW = 1300,  // CChatOutputMassView
    IDC_CHAT_PRIVATE_VIEW = 1301,  // CChatOutputSelfView
    IDC_SMALL_SPEAKER_VIEW = 1550,  // CSmallSpeakerView
};

class CChatOutputView final : public CHTMLWnd {
public:
    CChatOutputView(MessageLoop& loop, int controlId) : CHTMLWnd(loop, controlId) {}

    // Empties the document first when it already holds more than 200 fragments.
    void Append(const std::u16string& html);
    int Fragments() const { return lineCount; }

    // The owner's handling of a navigation (the client's own links).
    std::function<void(const std::u16string& url)> onLink;
    bool OnBeforeNavigate(const std::u16string& url, const std::u16string& targetFrame) override;

protected:
    std::string StartPage() override;
};

// The document every chat view starts with: the link classes of the
// templates, the chat font and the views' background.
extern const char16_t kChatStartPage[];

}  // namespace zv
