#include "gift/views/gift_show_views.h"

#include <QLabel>
#include <QRegularExpression>

#include "chat/web/chat_web_view.h"
#include "gift/display/gift_display.h"

namespace zv {

GiftShowViews::GiftShowViews(CGiftDisplay& display, const QString& folder, QWidget* parent)
    : display_(display), folder_(folder), track_(new ChatWebView(folder, parent)),
      large_(new ChatWebView(folder, parent)), scroll_(new QLabel(parent)) {
    for (ChatWebView* view : {track_, large_}) {
        view->SetAutoScroll(false);
        view->setFocusPolicy(Qt::NoFocus);
    }
    scroll_->setTextFormat(Qt::RichText);
    scroll_->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: #3D4B5C; }"));
    large_->hide();
}

void GiftShowViews::Place(const QRect& scroll, const QRect& track, const QRect& large) {
    scroll_->setGeometry(scroll);
    track_->setGeometry(track);
    large_->setGeometry(large);
}

void GiftShowViews::Show(ChatWebView& view, const std::u16string& html, std::u16string& shown, int pictureHeight,
                         const QString& bodyStyle) {
    if (html == shown) return;
    shown = html;
    view.Clear();
    // The templates' pictures are sized for roomier views; the strips fit them to their height.
    view.Write(QStringLiteral("<style>body{margin:0;overflow:hidden;white-space:nowrap;%2}"
                              "img{height:%1px;vertical-align:middle}</style>")
                   .arg(pictureHeight)
                   .arg(bodyStyle)
                   .toStdU16String() +
               html);
}

void GiftShowViews::Refresh() {
    Show(*track_, display_.TrackHtml(), trackShown_, track_->height() - 6, QStringLiteral("background:#EEF3FA"));
    const bool big = display_.LargeGiftShown() || display_.HasLargeGifts();
    // A warm banner: the marquee of big gifts, or one gift's large picture in the middle.
    if (big)
        Show(*large_, display_.LargeGiftHtml(), largeShown_, large_->height() - 10,
             QStringLiteral("background:linear-gradient(90deg,#FFE9D6,#FFF9F2 30%,#FFF9F2 70%,#FFE9D6);"
                            "color:#8F1093;text-align:center;line-height:%1px").arg(large_->height()));
    large_->setVisible(big);
    if (big) large_->raise();
    // The scroll line in one row: its pictures at text size, local files only.
    QString line = QString::fromStdU16String(display_.ScrollLine());
    line.replace(QRegularExpression(QStringLiteral("<BR>$"), QRegularExpression::CaseInsensitiveOption), QString());
    line.replace(QStringLiteral("<img "), QStringLiteral("<img height=18 "), Qt::CaseInsensitive);
    line.replace(QStringLiteral("<IMG "), QStringLiteral("<img height=18 "));
    scroll_->setText(line);
}

}  // namespace zv
