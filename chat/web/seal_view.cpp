#include "chat/web/seal_view.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "app/views/skin_host.h"
#include "lobby/views/html_view.h"

namespace zv {
namespace {

// The seal pages: their own page links are followed, "seal://N" is a pick,
// nothing else is.
class SealPage final : public QWebEnginePage {
public:
    SealPage(QObject* parent, QString folder, std::function<void(std::uint16_t)> pick)
        : QWebEnginePage(parent), folder_(std::move(folder)), pick_(std::move(pick)) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        // Only local files whose path starts with the Seal folder may open, so the pages can link
        // to each other.
        if (url.isLocalFile() && url.toLocalFile().startsWith(folder_)) return true;
        if (url.scheme() == QLatin1String("seal")) {
            const uint n = QString::fromStdU16String(NavigationAddress(url)).mid(7).toUInt();
            if (n > 0 && n <= 0xFFFF) pick_(static_cast<std::uint16_t>(n));
        }
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    QString folder_;
    std::function<void(std::uint16_t)> pick_;
};

}  // namespace

CWndSealView::CWndSealView(const QString& programFolder, std::uint32_t userId, QWidget* parent)
    : QDialog(parent), userId_(userId), view_(new QWebEngineView(this)) {
    setWindowTitle(QStringLiteral("印章"));
    setFont(UiFont(12));
    const QString folder = programFolder + QStringLiteral("/Seal/");
    // The page is parented to the view, so it is deleted along with it.
    auto* page = new SealPage(view_, folder, [this](std::uint16_t n) {
        if (onSeal) onSeal(userId_, n);
        accept();
    });
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    view_->setPage(page);
    view_->setUrl(QUrl::fromLocalFile(folder + QStringLiteral("a1.htm")));
    // One surface with the pages: the same ground and left edge as their body.
    setStyleSheet(QStringLiteral("QDialog{background:#F4F7FC} QLabel{color:#1F2D3D}"));
    // The page background matches the dialog's colour, so the view shows the same colour as the
    // dialog while the page loads.
    view_->page()->setBackgroundColor(QColor(0xF4, 0xF7, 0xFC));
    auto* label = new QLabel(QStringLiteral("被盖章用户ID为：%1").arg(userId), this);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setContentsMargins(12, 10, 12, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    layout->addWidget(view_, 1);
    resize(300, 226);
}

}  // namespace zv
