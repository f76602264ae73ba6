/*
 * Hosts one HTML view on a message-loop window. Create loads the blank document, and
 * OnDocumentReady marks it ready and pushes in the start page, the background and the buffered
 * text. Write collects HTML into pending_ until Flush sends it as one zvWrite call. Each flush is
 * posted or put on a timer so that calls stay at least kFlushMs apart, and flushPending_ keeps at
 * most one flush scheduled. OnMessage routes the posted flush, the timer and the clear and
 * auto-scroll commands back into these methods.
 */
#include "lobby/html_wnd.h"

#include <cstdio>

namespace zv {

const char kHtmlHostScript[] =
    "var zvEnd=function(){window.scrollTo(0,document.documentElement.scrollHeight);};"
    "var zvWrite=function(h,s){document.body.insertAdjacentHTML('beforeend',h);if(s)zvEnd();};"
    "var zvClear=function(){document.body.innerHTML='';};"
    "var zvBack=function(p,f){var b=document.body.style;b.backgroundImage=p?'url(\"'+p+'\")':'';"
    "b.backgroundAttachment=f?'fixed':'scroll';};"
    "var zvStart=function(h){var d=new DOMParser().parseFromString(h,'text/html');"
    "while(d.head.firstChild)document.head.appendChild(d.head.firstChild);"
    "for(var a of Array.from(d.body.attributes))document.body.setAttribute(a.name,a.value);"
    "document.body.insertAdjacentHTML('beforeend',d.body.innerHTML);};";

std::string JsString(const std::string& text) {
    std::string out = "\"";
    out.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            // Only "</" is escaped, which keeps text such as "</script>" from ending an enclosing
            // script block.
            case '<': out += text.compare(i, 2, "</") == 0 ? "\\x3c" : "<"; break;
            default:
                // The cast keeps UTF-8 bytes of 0x80 and above out of this branch, so they pass
                // through unchanged.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    // U+2028 and U+2029 end a line inside a script; they pass through as escapes.
    for (auto [raw, escaped] : {std::pair{"\xE2\x80\xA8", "\\u2028"}, std::pair{"\xE2\x80\xA9", "\\u2029"}}) {
        // Searching on from the replacement's start is enough, since the escape text holds no raw
        // separator.
        for (auto at = out.find(raw); at != std::string::npos; at = out.find(raw, at)) out.replace(at, 3, escaped);
    }
    return out + "\"";
}

CHTMLWnd::CHTMLWnd(MessageLoop& loop, int controlId) : loop_(loop), controlId_(controlId) {}

CHTMLWnd::~CHTMLWnd() { Destroy(); }

void CHTMLWnd::Create(IHtmlEngine* engine) {
    if (window_) return;
    window_ = loop_.CreateWindow(*this);
    // Backdating the last flush by one period makes the first write after readiness go out on the
    // next loop turn.
    lastFlush_ = loop_.TickCount() - kFlushMs;
    engine_ = engine;
    // Without an engine the view stays empty and every operation does nothing.
    if (engine_) engine_->LoadBlank();
}

void CHTMLWnd::Destroy() {
    if (!window_) return;
    loop_.DestroyWindow(window_);
    window_ = 0;
    engine_ = nullptr;
    ready_ = false;
    flushPending_ = false;
    pending_.clear();
}

void CHTMLWnd::OnDocumentReady() {
    // A second ready report does nothing, so the start page is inserted only once.
    if (!engine_ || ready_) return;
    ready_ = true;
    if (const std::string start = StartPage(); !start.empty()) engine_->RunScript("zvStart(" + JsString(start) + ")");
    ApplyBackground();
    Flush();
}

void CHTMLWnd::Write(const std::string& html) {
    if (!window_) return;
    pending_ += html;
    // Before the document is ready the text waits; after, the first write of a
    // quiet spell goes on the next loop turn, later ones when the period is over.
    if (!ready_ || flushPending_) return;
    flushPending_ = true;
    const std::uint32_t since = loop_.TickCount() - lastFlush_;
    // With the last flush at tick 980 and a write at 1000, 20 ms have passed, so a timer fires
    // after the remaining 30.
    if (since >= kFlushMs) loop_.Post(window_, UM_HTML_FLUSH);
    else loop_.SetTimer(window_, kFlushTimer, kFlushMs - since);
}

void CHTMLWnd::Flush() {
    // Flush can also run directly from ScrollToEnd while a timer is pending; killing the timer
    // keeps it from firing afterwards.
    if (flushPending_) loop_.KillTimer(window_, kFlushTimer);
    flushPending_ = false;
    if (!ready_ || pending_.empty()) return;
    engine_->RunScript("zvWrite(" + JsString(pending_) + (autoScroll_ ? ",1)" : ",0)"));
    pending_.clear();
    // Measured from the send, this is the time that Write compares against kFlushMs.
    lastFlush_ = loop_.TickCount();
}

void CHTMLWnd::Clear() {
    lineCount = 0;
    if (!ready_) return;
    pending_.clear();
    engine_->RunScript("zvClear()");
}

void CHTMLWnd::ToggleAutoScroll() {
    autoScroll_ = !autoScroll_;
    if (autoScroll_) ScrollToEnd();
}

void CHTMLWnd::ScrollToEnd() {
    if (!ready_) return;
    Flush();
    engine_->RunScript("zvEnd()");
}

void CHTMLWnd::SetBackground(const std::string& path, bool fixed) {
    backgroundImage_ = path;
    backgroundFixed_ = fixed;
    // Paths shorter than 3 characters are stored but not applied, and ApplyBackground skips them
    // as well.
    if (path.size() >= 3) ApplyBackground();
}

void CHTMLWnd::ApplyBackground() {
    if (!ready_ || backgroundImage_.size() < 3) return;
    engine_->RunScript("zvBack(" + JsString("file://" + backgroundImage_) + (backgroundFixed_ ? ",1)" : ",0)"));
}

// By default every navigation goes through; views override this to cancel one.
bool CHTMLWnd::OnBeforeNavigate(const std::u16string&, const std::u16string&) { return false; }

LResult CHTMLWnd::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    if (msg == UM_HTML_FLUSH || (msg == WM_TIMER && wParam == kFlushTimer)) Flush();
    if (msg == UM_HTML_COMMAND && lParam == 1) Clear();
    if (msg == UM_HTML_COMMAND && lParam == 2) ToggleAutoScroll();
    return 0;
}

}  // namespace zv
