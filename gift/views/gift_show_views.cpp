#include "gift/views/gift_show_views.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

#include "gift/display/gift_display.h"
#include "gift/views/siege_gift_view.h"
#include "lobby/views/html_view.h"

namespace zv {

namespace {

enum GiftViewId : int { kTrackViewId = 4101, kLargeViewId = 4102 };

}  // namespace

GiftShowViews::GiftShowViews(CGiftDisplay& display, MessageLoop& loop, QWidget* parent)
    : display_(display), trackHost_(loop, kTrackViewId), largeHost_(loop, kLargeViewId),
      trackView_(new HtmlView(trackHost_, parent, HtmlContent::kWritten)),
      largeView_(new HtmlView(largeHost_, parent, HtmlContent::kWritten)), scroll_(new QLabel(parent)),
      siege_(new SiegeGiftFrame(display.siege(), loop, parent)) {
    for (HtmlView* view : {trackView_, largeView_}) {
        view->setFocusPolicy(Qt::NoFocus);
        view->host().Create(view);
        if (view->host().autoScroll()) view->host().ToggleAutoScroll();  // strips, not logs
    }
    scroll_->setTextFormat(Qt::RichText);
    scroll_->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: #3D4B5C; }"));
    largeView_->hide();
}

GiftShowViews::~GiftShowViews() {
    trackHost_.Destroy();
    largeHost_.Destroy();
}

void GiftShowViews::Place(const QRect& scroll, const QRect& track, const QRect& large, const QRect& siegeArea) {
    scroll_->setGeometry(scroll);
    trackView_->setGeometry(track);
    largeView_->setGeometry(large);
    siege_->Place(siegeArea);
}

void GiftShowViews::Show(CHTMLWnd& host, const std::u16string& html, std::u16string& shown, int pictureHeight,
                         const QString& bodyStyle) {
    // A host not ready yet keeps every write; the next refresh writes the latest instead.
    if (html == shown || !host.ready()) return;
    shown = html;
    host.Clear();
    // The templates' pictures are sized for roomier views; the strips fit them to their height.
    host.Write(QStringLiteral("<style>body{margin:0;overflow:hidden;white-space:nowrap;%2}"
                              "img{height:%1px;vertical-align:middle}</style>")
                   .arg(pictureHeight)
                   .arg(bodyStyle)
                   .toStdString() +
               QString::fromStdU16String(html).toStdString());
}

void GiftShowViews::Refresh() {
    if ((!trackHost_.ready() || !largeHost_.ready() || !siege_->host().ready()) && !retryQueued_) {
        retryQueued_ = true;  // what comes before the documents are ready is written once they are
        QTimer::singleShot(100, scroll_, [this] {
            retryQueued_ = false;
            Refresh();
        });
    }
    Show(trackHost_, display_.TrackHtml(), trackShown_, trackView_->height() - 6, QStringLiteral("background:#EEF3FA"));
    const bool big = display_.LargeGiftShown() || display_.HasLargeGifts();
    // A warm banner: the marquee of big gifts, or one gift's large picture in the middle.
    if (big)
        Show(largeHost_, display_.LargeGiftHtml(), largeShown_, largeView_->height() - 10,
             QStringLiteral("background:linear-gradient(90deg,#FFE9D6,#FFF9F2 30%,#FFF9F2 70%,#FFE9D6);"
                            "color:#8F1093;text-align:center;line-height:%1px").arg(largeView_->height()));
    largeView_->setVisible(big);
    if (big) largeView_->raise();
    const CWndSiegeGift& siege = display_.siege();
    if (siege.Visible())
        Show(siege_->host(), siege.Html(), siegeShown_, 110,
             QStringLiteral("background:radial-gradient(circle at 50% 35%,#FFFBEA 0%,#FFEFC4 55%,#FFD98A 100%);"
                            "text-align:center;color:#5A2A00"));
    siege_->setVisible(siege.Visible());
    if (siege.Visible()) siege_->raise();
    // The scroll line in one row: its pictures at text size, local files only.
    QString line = QString::fromStdU16String(display_.ScrollLine());
    line.replace(QRegularExpression(QStringLiteral("<BR>$"), QRegularExpression::CaseInsensitiveOption), QString());
    line.replace(QStringLiteral("<img "), QStringLiteral("<img height=18 "), Qt::CaseInsensitive);
    line.replace(QStringLiteral("<IMG "), QStringLiteral("<img height=18 "));
    scroll_->setText(line);
}

}  // namespace zv
