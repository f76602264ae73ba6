#include "lobby/views/html_view.h"

#include <QRegularExpression>
#include <QWebEngineSettings>

namespace zv {
namespace {

// Swallows the one navigation of a page that was to open in a new window.
class BlankTargetPage final : public QWebEnginePage {
public:
    explicit BlankTargetPage(HtmlPage& opener) : QWebEnginePage(&opener), opener_(opener) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (opener_.hook) opener_.hook(NavigationAddress(url), u"_blank");
        deleteLater();
        return false;  // no new windows, whatever the owner decided
    }

private:
    HtmlPage& opener_;
};

}  // namespace

std::u16string NavigationAddress(const QUrl& url) {
    if (url.isValid()) return url.toString().toStdU16String();
    static const QRegularExpression source(QStringLiteral("source was \"(.*)\"; scheme"));
    const QRegularExpressionMatch m = source.match(url.errorString());
    return m.hasMatch() ? m.captured(1).toStdU16String() : std::u16string();
}

HtmlPage::HtmlPage(QObject* parent) : QWebEnginePage(parent) {
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
}

bool HtmlPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    const bool own = url.scheme() == QLatin1String("data") || url == QUrl(QStringLiteral("file:///"));
    if ((ownLoad_ && own) || !isMainFrame) {
        ownLoad_ = false;
        return true;
    }
    return !(hook && hook(NavigationAddress(url), std::u16string()));
}

QWebEnginePage* HtmlPage::createWindow(WebWindowType) { return new BlankTargetPage(*this); }

WebView::WebView(QWidget* parent) : QWebEngineView(parent), page_(new HtmlPage(this)) {
    setPage(page_);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (onContextMenu) onContextMenu(mapToGlobal(at));
    });
}

HtmlView::HtmlView(CHTMLWnd& host, QWidget* parent) : WebView(parent), host_(host) {
    htmlPage().hook = [this](const std::u16string& url, const std::u16string& frame) {
        return host_.OnBeforeNavigate(url, frame);
    };
    // A cancelled navigation also ends in loadFinished(false): only the empty document's success counts.
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok && std::exchange(blankPending_, false)) host_.OnDocumentReady();
    });
}

void HtmlView::LoadBlank() {
    blankPending_ = true;
    htmlPage().ExpectOwnLoad();
    setHtml(QString::fromUtf8(kHtmlHostDocument), QUrl(QStringLiteral("file:///")));
}

void HtmlView::Navigate(const std::u16string& url) { setUrl(QUrl(QString::fromStdU16String(url))); }

void HtmlView::RunScript(const std::string& script) { page()->runJavaScript(QString::fromStdString(script)); }

}  // namespace zv
