/*
 * Wraps the web engine so the owner decides on every navigation. HtmlPage turns each main-frame
 * request into a readable address and asks its hook. New-window requests are caught by a throwaway
 * page that reports them with target "_blank". HtmlView loads an empty host document, runs the
 * host script once that load succeeds, then tells its CHTMLWnd it is ready. For written content,
 * an interceptor blocks every request whose scheme is not file or data and counts the refusals.
 */
#include "lobby/views/html_view.h"

#include <QRegularExpression>
#include <QWebEngineContextMenuRequest>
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
        ++refused;
    }
    std::atomic<int> refused{0};
};

namespace {

// Swallows the one navigation of a page that was to open in a new window.
class BlankTargetPage final : public QWebEnginePage {
public:
    explicit BlankTargetPage(HtmlPage& opener) : QWebEnginePage(&opener), opener_(opener) {}

protected:
    // Whatever the request, the page deletes itself after the first one, so a new window never
    // loads anything; being parented to the opener also ends it with the opener.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (opener_.hook) opener_.hook(NavigationAddress(url), u"_blank");
        deleteLater();
        return false;  // no new windows, whatever the owner decided
    }

private:
    HtmlPage& opener_;
};

// The %1 slot takes the content security policy for written content and stays empty otherwise.
const char kHostDocument[] =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\">%1<style>"
    "body{margin:0;padding:4px 6px;font:12px \"WenQuanYi Micro Hei\",sans-serif;word-wrap:break-word}"
    "</style></head><body></body></html>";

const char kWrittenPolicy[] =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src file: data:; "
    "style-src 'unsafe-inline'; font-src file:\">";

bool IsWebScheme(const QString& scheme) {
    for (const char* web : {"http", "https", "file", "ftp", "data", "about"})
        if (scheme == QLatin1String(web)) return true;
    return false;
}

// "vornid://20003" as the engine parsed it: host "0.0.78.35", nothing after.
bool DottedId(const QUrl& url, quint32& id) {
    const QStringList quad = url.host().split(QLatin1Char('.'));
    const QString rest = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    // Only a bare authority of four dotted parts, with no port and at most a trailing slash, is
    // turned back into a number.
    if (quad.size() != 4 || url.port() != -1 || !(rest.isEmpty() || rest == QLatin1String("/"))) return false;
    id = 0;
    for (const QString& part : quad) {
        bool ok = false;
        const uint byte = part.toUInt(&ok);
        if (!ok || byte > 255) return false;
        id = id << 8 | byte;
    }
    return true;
}

}  // namespace

std::u16string NavigationAddress(const QUrl& url) {
    if (!url.isValid()) {
        // For a URL the parser rejected, the original text survives only inside the error string;
        // the greedy capture runs to the last "; scheme", so quotes inside the text are kept.
        static const QRegularExpression source(QStringLiteral("source was \"(.*)\"; scheme"));
        const QRegularExpressionMatch m = source.match(url.errorString());
        return m.hasMatch() ? m.captured(1).toStdU16String() : std::u16string();
    }
    const QString scheme = url.scheme();
    if (IsWebScheme(scheme)) return url.toString().toStdU16String();
    quint32 id = 0;
    if (DottedId(url, id)) return (scheme + QStringLiteral("://") + QString::number(id)).toStdU16String();
    const QString rest = url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    // A path starting with "//" and no port means the engine split the text after an inner scheme;
    // putting the colon back between host and path restores what was written.
    if (url.port() == -1 && rest.startsWith(QLatin1String("//")))
        return (scheme + QStringLiteral("://") + url.host() + QLatin1Char(':') + rest).toStdU16String();
    return url.toString().toStdU16String();
}

HtmlPage::HtmlPage(QObject* parent) : QWebEnginePage(parent) {
    // Unknown schemes must be let through, or the client's own schemes would never reach
    // acceptNavigationRequest.
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

bool HtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    const bool own = url.scheme() == QLatin1String("data") || url == QUrl(QStringLiteral("file:///"));
    // The host's own empty document and every sub-frame load pass without the hook, and either
    // case uses up the ExpectOwnLoad flag.
    if ((ownLoad_ && own) || !isMainFrame) {
        ownLoad_ = false;
        return true;
    }
    // With no hook the navigation is accepted; only a hook returning true cancels it.
    return !(hook && hook(NavigationAddress(url), std::u16string()));
}

QWebEnginePage* HtmlPage::createWindow(WebWindowType) { return new BlankTargetPage(*this); }

WebView::WebView(QWidget* parent) : QWebEngineView(parent), page_(new HtmlPage(this)) {
    setPage(page_);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!onContextMenu) return;
        // The link comes from the engine's last context-menu request; with none, or with no link
        // under the cursor, the owner gets an empty address.
        const QWebEngineContextMenuRequest* request = lastContextMenuRequest();
        const QUrl link = request ? request->linkUrl() : QUrl();
        onContextMenu(link.isEmpty() ? std::u16string() : NavigationAddress(link), mapToGlobal(at));
    });
}

HtmlView::HtmlView(CHTMLWnd& host, QWidget* parent, HtmlContent content)
    : WebView(parent), host_(host), content_(content) {
    htmlPage().hook = [this](const std::u16string& url, const std::u16string& frame) {
        return host_.OnBeforeNavigate(url, frame);
    };
    if (content_ == HtmlContent::kWritten) {
        interceptor_ = new LocalOnlyInterceptor(this);
        htmlPage().setUrlRequestInterceptor(interceptor_);
        QWebEngineSettings* s = htmlPage().settings();
        s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    }
    // A cancelled navigation also ends in loadFinished(false): only the empty document's success counts.
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // std::exchange clears the flag, so the host script and OnDocumentReady run once per
        // LoadBlank and not for later page loads.
        if (!ok || !std::exchange(blankPending_, false)) return;
        RunScript(kHtmlHostScript);
        host_.OnDocumentReady();
    });
}

void HtmlView::LoadBlank() {
    blankPending_ = true;
    htmlPage().ExpectOwnLoad();
    const QString policy = content_ == HtmlContent::kWritten ? QString::fromLatin1(kWrittenPolicy) : QString();
    setHtml(QString::fromLatin1(kHostDocument).arg(policy), QUrl(QStringLiteral("file:///")));
}

void HtmlView::Navigate(const std::u16string& url) { setUrl(QUrl(QString::fromStdU16String(url))); }

void HtmlView::RunScript(const std::string& script) {
    page()->runJavaScript(QString::fromStdString(script), QWebEngineScript::ApplicationWorld);
}

// Zero for open content, which has no interceptor.
int HtmlView::refusedRequests() const { return interceptor_ ? interceptor_->refused.load() : 0; }

}  // namespace zv
