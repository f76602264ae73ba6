/*
 * Shows the chat on a locked-down web engine page. LocalOnlyInterceptor blocks and counts every
 * request that is not for a file: or data: address. ChatPage refuses every navigation except the
 * loading of its own document and hands it to onLink with the address restored by ChatLinkAddress.
 * ChatWebView loads ChatDocument once; Write queues HTML until the first successful load and then
 * batches it through a zero-delay Flush. Flush appends the batch to the body with runJavaScript in
 * the application world, because page script is off. Clear empties both the queue and the body.
 */
#include "chat/web/chat_web_view.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEngineContextMenuRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>

namespace zv {

// Refuses every request for something that is not a local file or inline data.
class LocalOnlyInterceptor final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        if (scheme == QLatin1String("file") || scheme == QLatin1String("data")) return;
        info.block(true);
        // The count is exposed through ChatWebView::refusedRequests.
        ++refused;
    }
    std::atomic<int> refused{0};
};

namespace {

class ChatPage final : public QWebEnginePage {
public:
    ChatPage(ChatWebView& view, QObject* parent) : QWebEnginePage(parent), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        // setHtml loads the document as a data: address in the main frame; every other navigation
        // goes to onLink and is refused.
        if (isMainFrame && url.scheme() == QLatin1String("data")) return true;  // the document itself
        if (view_.onLink) view_.onLink(ChatLinkAddress(url));
        return false;
    }
    // Returning null gives a request for a new window nowhere to open.
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // An empty override, so the page's console messages are dropped.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}

private:
    ChatWebView& view_;
};

QString JsLiteral(const QString& text) {
    // JSON encoding escapes quotes, backslashes and control characters. A top-level JSON value
    // must be an array or an object, so the text is wrapped in an array and "[0]" takes it back
    // out: a"b becomes ["a\"b"][0].
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json) + QStringLiteral("[0]");
}

}  // namespace

std::u16string ChatLinkAddress(const QUrl& url) {
    const QString scheme = url.scheme();
    const QString host = url.host();
    const QString rest = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    const QStringList quad = host.split(QLatin1Char('.'));
    // Only a four-part dotted host with no path and no port is folded back into a number, whatever
    // the scheme.
    if (quad.size() == 4 && (rest.isEmpty() || rest == QLatin1String("/")) && url.port() == -1) {
        quint32 id = 0;
        for (const QString& part : quad) {
            bool ok = false;
            const uint byte = part.toUInt(&ok);
            if (!ok || byte > 255) return url.toString().toStdU16String();
            id = id << 8 | byte;
        }
        return (scheme + QStringLiteral("://") + QString::number(id)).toStdU16String();
    }
    if (scheme == QLatin1String("internal") && url.port() == -1 && rest.startsWith(QLatin1String("//")))
        return (QStringLiteral("internal://") + host + QLatin1Char(':') + rest).toStdU16String();
    return url.toString().toStdU16String();
}

QString ChatDocument() {
    // The head carries the charset, the content security policy and kChatStartPage; the body
    // starts empty with no margin, and Write fills it.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
               "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src file: data:; "
               "style-src 'unsafe-inline'; font-src file:\">") +
           QString::fromStdU16String(kChatStartPage) +
           QStringLiteral("</head><body style=\"MARGIN: 0px\" bgColor=#FAFAFA></body></html>");
}

ChatWebView::ChatWebView(const QString& baseFolder, QWidget* parent) : QWebEngineView(parent) {
    auto* page = new ChatPage(*this, this);
    // The interceptor is parented to the page, so it lives exactly as long as the page that uses
    // it.
    interceptor_ = new LocalOnlyInterceptor(page);
    page->setUrlRequestInterceptor(interceptor_);
    QWebEngineSettings* s = page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // Lets navigations to the client's own schemes through the engine so that
    // acceptNavigationRequest sees them and passes them to onLink.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    setPage(page);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // ready_ is set only once, and only on success; the first successful load sends whatever
        // Write queued before it.
        if (!ok || ready_) return;  // a cancelled navigation reports a failed load: not ours
        ready_ = true;
        Flush();
    });
    // The trailing slash makes the program folder itself the base, so a relative "a.png" resolves
    // to "<folder>/a.png". Without the slash it would resolve against the folder's parent.
    page->setHtml(ChatDocument(), QUrl::fromLocalFile(baseFolder + QStringLiteral("/")));
}

int ChatWebView::refusedRequests() const {
    return interceptor_->refused.load();
}

void ChatWebView::Write(const std::u16string& html) {
    pending_ += QString::fromStdU16String(html);
    // Before the first load the text only queues. Once a flush is queued, further writes join the
    // same batch instead of starting more timers.
    if (!ready_ || flushQueued_) return;
    // Lines of one turn of the loop go to the engine in one call.
    flushQueued_ = true;
    QTimer::singleShot(0, this, [this] { Flush(); });
}

void ChatWebView::Flush() {
    // The flag is cleared first, so a Write that comes after this flush queues a new one.
    flushQueued_ = false;
    if (!ready_ || pending_.isEmpty()) return;
    QString script = QStringLiteral("document.body.insertAdjacentHTML('beforeend',") + JsLiteral(pending_) +
                     QStringLiteral(");");
    // The scroll runs in the same script after the insert, so it measures the height with the new
    // lines included.
    if (autoScroll_) script += QStringLiteral("window.scrollTo(0,document.documentElement.scrollHeight);");
    pending_.clear();
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

void ChatWebView::Clear() {
    // Dropping the queue keeps lines written before the clear from appearing after it. A flush
    // still queued then finds nothing and returns. Before the first load the body is already
    // empty.
    pending_.clear();
    if (ready_) page()->runJavaScript(QStringLiteral("document.body.innerHTML='';"), QWebEngineScript::ApplicationWorld);
}

void ChatWebView::contextMenuEvent(QContextMenuEvent* e) {
    const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
    // The link comes from the engine's last context-menu request and is empty when there is none.
    const QString link = request ? request->linkUrl().toString() : QString();
    if (onContextMenu) onContextMenu(link.toStdU16String(), e->globalPos());
    e->accept();
}

}  // namespace zv
