#pragma once
// The web engine behind every HTML surface: a page that offers each
// navigation (new windows included, as target "_blank") to its owner first,
// keeps script errors to itself and never shows the engine's own menu.
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <string>

#include "lobby/html_wnd.h"

namespace zv {

class LocalOnlyInterceptor;

// The address a navigation asks for. The client's own schemes carry texts
// such as "1001;127.0.0.1:7101" that a URL parser rejects as an authority;
// the engine then hands over an invalid URL that only remembers its source.
// It also reads "vornid://20003" as a host in dotted form ("0.0.78.35") and
// "internal://http://h/p" as host "http" with an empty port; both come back
// as written.
std::u16string NavigationAddress(const QUrl& url);

class HtmlPage final : public QWebEnginePage {
public:
    // true cancels the navigation.
    using Hook = std::function<bool(const std::u16string& url, const std::u16string& targetFrame)>;

    explicit HtmlPage(QObject* parent);
    Hook hook;
    // The next navigation is the host's own (its empty document) and is not offered.
    void ExpectOwnLoad() { ownLoad_ = true; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    bool ownLoad_ = false;
};

// A web view for window logic: the page above, the owner's context menu.
class WebView : public QWebEngineView {
public:
    explicit WebView(QWidget* parent);
    HtmlPage& htmlPage() { return *page_; }
    // Shown on a right click instead of the engine's menu (nothing when unset);
    // `link` is the address of the link under the cursor, if any.
    std::function<void(const std::u16string& link, QPoint globalPos)> onContextMenu;

private:
    HtmlPage* page_;
};

// What a hosted document may do. kWritten: the document holds what the client
// writes, other users' words among it; page script is off, a content security
// policy allows only local pictures and inline style, and every request for
// anything but a local file is refused before it leaves.
enum class HtmlContent { kOpen, kWritten };

// The engine of one CHTMLWnd.
class HtmlView final : public WebView, public IHtmlEngine {
public:
    HtmlView(CHTMLWnd& host, QWidget* parent, HtmlContent content = HtmlContent::kOpen);

    void LoadBlank() override;
    void Navigate(const std::u16string& url) override;
    void RunScript(const std::string& script) override;
    CHTMLWnd& host() { return host_; }
    // Requests refused because they left the machine's files (kWritten only).
    int refusedRequests() const;

private:
    CHTMLWnd& host_;
    HtmlContent content_;
    LocalOnlyInterceptor* interceptor_ = nullptr;
    bool blankPending_ = false;
};

}  // namespace zv
