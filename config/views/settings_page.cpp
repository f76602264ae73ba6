/*
 * Builds the pieces the settings pages share: a page skeleton and a combo box that draws its own
 * arrow. SettingsPageFrame returns a new page holding a heading label with the heading role, a
 * one-pixel rule and an empty body widget handed back through the reference, which the caller then
 * gives its own layout.
 */
#include "config/views/settings_page.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

QWidget* SettingsPageFrame(const QString& heading, QWidget*& body) {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 18, 28, 12);
    column->setSpacing(12);
    auto* title = new QLabel(heading);
    title->setProperty("role", "heading");
    column->addWidget(title);
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: #E8EEF7;"));
    column->addWidget(rule);
    body = new QWidget;
    column->addWidget(body);
    // The trailing stretch takes the spare height, so a short body stays at the top under the
    // rule.
    column->addStretch(1);
    return page;
}

void ArrowCombo::paintEvent(QPaintEvent* e) {
    QComboBox::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(isEnabled() ? QColor(0x6B, 0x7A, 0x8C) : QColor(0xB8, 0xC2, 0xD0), 1.6, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    // The chevron's tip sits 11.5 px in from the right edge and 2.5 px below the middle; its arms
    // run 4 px up and out on each side.
    const QPointF tip(width() - 11.5, height() / 2.0 + 2.5);
    p.drawPolyline(QPolygonF({tip + QPointF(-4, -4), tip, tip + QPointF(4, -4)}));
}

}  // namespace zv
