/*
 * A Qt widget that stacks page widgets under a row of fixed-width tabs painted across its top.
 * AddPane reparents a page and applies the current index again. ShowPane lays every page out below
 * the tab bar and shows only the chosen one, and resizing and clicks on the bar call it again.
 * paintEvent draws the bar, the tabs with the current one highlighted, and a one-pixel frame.
 */
#include "room/views/gift_and_game_panes.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

CGiftAndGamePanes::CGiftAndGamePanes(QWidget* parent) : QWidget(parent) {
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(12);
    setFont(f);
}

void CGiftAndGamePanes::AddPane(const QString& title, QWidget* page) {
    page->setParent(this);
    panes_.push_back({title, page});
    // Running ShowPane again sizes the new page and hides it unless it is the current one.
    ShowPane(current_);
}

void CGiftAndGamePanes::ShowPane(int index) {
    // Out-of-range indexes change nothing.
    if (index < 0 || index >= int(panes_.size())) return;
    current_ = index;
    for (int i = 0; i < int(panes_.size()); ++i) {
        // Pages are inset one pixel at the left, right and bottom, leaving the frame visible. For
        // example, a 300×200 widget gives pages of 298 × (200 − kTabHeight − 1).
        panes_[i].page->setGeometry(1, kTabHeight, width() - 2, height() - kTabHeight - 1);
        panes_[i].page->setVisible(i == index);
    }
    update();
}

void CGiftAndGamePanes::resizeEvent(QResizeEvent*) { ShowPane(current_); }

void CGiftAndGamePanes::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // The column is x divided by kTabWidth, so clicks on the bar to the right of the last tab are
    // ignored.
    if (at.y() < kTabHeight && at.x() / kTabWidth < int(panes_.size())) ShowPane(at.x() / kTabWidth);
}

void CGiftAndGamePanes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    QLinearGradient bar(0, 0, 0, kTabHeight);
    bar.setColorAt(0, QColor(0xF4, 0xF7, 0xFC));
    bar.setColorAt(1, QColor(0xE6, 0xEC, 0xF5));
    p.fillRect(QRect(0, 0, width(), kTabHeight), bar);
    for (int i = 0; i < int(panes_.size()); ++i) {
        const QRect tab(i * kTabWidth, 0, kTabWidth, kTabHeight);
        const bool on = i == current_;
        if (on) {
            // The fill is one pixel taller than the tab, so the current tab runs into the white
            // page below.
            p.fillRect(tab.adjusted(0, 0, 0, 1), Qt::white);
            p.fillRect(QRect(tab.left(), 0, tab.width(), 3), QColor(0x3C, 0x7B, 0xE0));
        }
        QFont f = font();
        f.setBold(on);
        p.setFont(f);
        p.setPen(on ? QColor(0x1F, 0x4E, 0x8C) : QColor(0x5A, 0x68, 0x7D));
        p.drawText(tab, Qt::AlignCenter, panes_[i].title);
    }
    p.setPen(QColor(0xC9, 0xD5, 0xE6));
    // The bar's bottom line runs only to the right of the last tab. The half-pixel offset lets the
    // antialiased one-pixel line cover a single pixel row.
    p.drawLine(QPointF(kTabWidth * int(panes_.size()), kTabHeight - 0.5), QPointF(width(), kTabHeight - 0.5));
    p.setBrush(Qt::NoBrush);
    // The same half-pixel inset keeps the frame's one-pixel edges inside the widget.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace zv
