/*
 * Draws the siege card: a red frame with a gold border and a caption, a close button that asks the
 * siege logic to close, and an HTML view filling the rest. The view's start page carries the
 * styles the siege's written content uses. The frame starts hidden; Place sizes it, and
 * resizeEvent then lays out the view and the close button.
 */
#include "gift/views/siege_gift_view.h"

#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

#include "gift/display/wnd_siege_gift.h"
#include "lobby/views/html_view.h"

namespace zv {
namespace {

constexpr int kWidth = 440, kHeight = 260, kBorder = 3;

}  // namespace

// Only styles and an empty body; the siege's HTML is written into this body afterwards, using the
// picture, names, count, number and words classes.
std::string CSiegeGiftView::StartPage() {
    return "<HTML><HEAD><style>"
           ".picture{margin:10px 0 4px}"
           ".names{font-size:15px;color:#5A2A00}.names b{color:#8F1093}"
           ".count{margin-top:2px;font-size:17px;font-weight:bold;color:#D93A00}"
           ".count .number{font-size:34px;color:#FF3300;text-shadow:0 1px 0 #FFF}"
           ".words{margin:4px 12px 0;font-size:14px;color:#FF6600;white-space:normal}"
           "</style></HEAD><BODY></BODY></HTML>";
}

SiegeGiftFrame::SiegeGiftFrame(CWndSiegeGift& siege, MessageLoop& loop, QWidget* parent)
    : QWidget(parent), siege_(siege), host_(loop), view_(new HtmlView(host_, this, HtmlContent::kWritten)) {
    view_->setFocusPolicy(Qt::NoFocus);
    host_.Create(view_);
    if (host_.autoScroll()) host_.ToggleAutoScroll();  // a card, not a log
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("关闭"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton{color:#FFE9B0;font:bold 18px;border:none;background:transparent}"
                                        "QToolButton:hover{color:#FFFFFF}"));
    // The button asks the logic to close; it does not hide the frame itself.
    connect(close, &QToolButton::clicked, this, [this] { siege_.Close(); });
    close_ = close;
    hide();
}

SiegeGiftFrame::~SiegeGiftFrame() { host_.Destroy(); }

void SiegeGiftFrame::Place(const QRect& area) {
    // The card keeps 8 px clear on each side of the area: a 400 by 300 area gives a 384 by 260
    // card, centred in it.
    QRect r(0, 0, std::min(kWidth, area.width() - 16), std::min(kHeight, area.height() - 16));
    r.moveCenter(area.center());
    setGeometry(r);
}

void SiegeGiftFrame::resizeEvent(QResizeEvent*) {
    // The view fills the space below the 28 px caption inside a 3 px border: at 440 by 260 it is
    // 434 by 229 at (3, 28), and the close button is the 28 px square at x 410.
    view_->setGeometry(kBorder, kCaptionHeight, width() - 2 * kBorder, height() - kCaptionHeight - kBorder);
    close_->setGeometry(width() - kCaptionHeight - 2, 0, kCaptionHeight, kCaptionHeight);
}

void SiegeGiftFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient red(0, 0, 0, height());
    red.setColorAt(0, QColor(0xD4, 0x1E, 0x2C));
    red.setColorAt(1, QColor(0x8E, 0x0E, 0x18));
    p.fillRect(rect(), red);
    p.setPen(QPen(QColor(0xF2, 0xB8, 0x3A), 2));
    // Insetting by 1 keeps the 2 px pen wholly inside the widget.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(16);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    p.setFont(font);
    p.setPen(QColor(0xFF, 0xE3, 0x8A));
    p.drawText(QRect(0, 0, width(), kCaptionHeight), Qt::AlignCenter,
               QString::fromUtf16(CWndSiegeGift::kCaption));
}

}  // namespace zv
