#pragma once
// CHTMLWnd: the host of one HTML view. It keeps what the client writes until
// the empty document is ready, then appends it. Writes reach the engine at
// most once per flush period as one script call: a flood of chat lines costs
// one round trip and one layout per period instead of one per line, and the
// GUI thread (which also carries the engine's browser side) never queues more
// work than the page can take. Every navigation is offered to the view first,
// which may cancel it. The engine itself (a web view) sits behind IHtmlEngine.
#include <cstdint>
#include <string>

#include "platform/window_runtime.h"

namespace zv {

class IHtmlEngine {
public:
    virtual ~IHtmlEngine() = default;
    // Loads the host's empty document; the engine reports OnDocumentReady when
    // it is in and the host's script helpers (kHtmlHostScript) are defined.
    virtual void LoadBlank() = 0;
    virtual void Navigate(const std::u16string& url) = 0;
    virtual void RunScript(const std::string& script) = 0;
};

enum HtmlWndMessage : unsigned {
    UM_HTML_COMMAND = 9024,  // lParam 1: Clear, 2: ToggleAutoScroll
    UM_HTML_NAVIGATE = 1129, // wParam: the cancel flag's address, lParam: the address text
    UM_HTML_FLUSH = 9025,    // the host's own: write what was collected
};

class CHTMLWnd : public IWindowProc {
public:
    static constexpr int kMaxLines = 200;
    // The shortest time between two writes reaching the engine.
    static constexpr unsigned kFlushMs = 50;
    static constexpr unsigned kFlushTimer = 9025;

    CHTMLWnd(MessageLoop& loop, int controlId);
    virtual ~CHTMLWnd();

    // Creates the host window and starts the engine on the empty document.
    void Create(IHtmlEngine* engine);
    void Destroy();
    WindowId Window() const { return window_; }
    int ControlId() const { return controlId_; }

    // The engine has the empty document: the start page and background go in,
    // then everything written meanwhile, in order.
    void OnDocumentReady();
    void Write(const std::string& html);
    void Clear();
    void ToggleAutoScroll();
    void ScrollToEnd();
    void SetBackground(const std::string& path, bool fixed);
    // The view's decision on a navigation; true cancels it. Every navigation happens here.
    virtual bool OnBeforeNavigate(const std::u16string& url, const std::u16string& targetFrame);

    bool ready() const { return ready_; }
    bool autoScroll() const { return autoScroll_; }
    int lineCount = 0;  // maintained by the views

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

protected:
    // The view's start document: its head (style sheets) joins the empty
    // document's head, its body's attributes and content the body's.
    virtual std::string StartPage() { return {}; }
    virtual void ApplyBackground();
    IHtmlEngine* engine() const { return engine_; }
    MessageLoop& loop() const { return loop_; }

private:
    void Flush();

    MessageLoop& loop_;
    int controlId_;
    WindowId window_ = 0;
    IHtmlEngine* engine_ = nullptr;
    bool ready_ = false;
    bool autoScroll_ = true;
    bool flushPending_ = false;
    std::uint32_t lastFlush_ = 0;
    std::string pending_;
    std::string backgroundImage_;
    bool backgroundFixed_ = false;
};

// A JavaScript string literal holding `text` (UTF-8 in, escapes for quotes,
// backslashes, line ends and "</", so no text can close the script).
std::string JsString(const std::string& text);

// The helpers the host's scripts call. The engine defines them in a script
// world of the client's own, so they work while the page's own script is off.
extern const char kHtmlHostScript[];

}  // namespace zv
