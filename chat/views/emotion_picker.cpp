/*
 * Implements the emotion picker pop-up and its enlarged hint window. CWndEmotion draws group tabs
 * along the top, a grid of pictures for the current page of its EmotionPages, and a footer with
 * the page number and previous/next buttons. Mouse moves set the hovered slot, which highlights a
 * cell and places CWndEmotionHint beside it. Clicks select a group, turn the page, or pick an
 * entry and report its table index through onPick after hiding. Pictures load lazily by table
 * index and stay cached for the picker's lifetime.
 */
#include "chat/views/emotion_picker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "app/views/skin_host.h"

namespace zv {
namespace {

// Layout in pixels: square 30 px cells, a 6 px margin around the grid, and 28 px bands for the tab
// bar on top and the page footer below.
constexpr int kCell = 30;
constexpr int kPad = 6;
constexpr int kTabBar = 28;
constexpr int kFooter = 28;
const QColor kBorder(0xCC, 0xD6, 0xE4), kBrand(0x25, 0x6B, 0xE8), kPanel(0xF4, 0xF7, 0xFC), kText(0x1F, 0x2D, 0x3D),
    kSoft(0x6B, 0x7A, 0x8C), kDisabled(0xB8, 0xC2, 0xD0);

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

// A separate tool-tip window of fixed size, so ShowFor takes global screen coordinates.
CWndEmotionHint::CWndEmotionHint(QWidget* parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint) {
    resize(132, 92);
}

void CWndEmotionHint::ShowFor(const QImage& picture, const QString& hint, const QString& code, QPoint globalAt) {
    picture_ = picture;
    hint_ = hint;
    code_ = code;
    move(globalAt);
    // raise() keeps the hint above the pop-up it belongs to; update() repaints it even when it was
    // already shown for another entry.
    show();
    raise();
    update();
}

void CWndEmotionHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(kBorder);
    p.setBrush(Qt::white);
    // The half-pixel inset keeps the one-pixel antialiased border inside the widget and sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    if (!picture_.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is scaled into a 48 px square centred horizontally at the top, above the
        // bold hint line (y 58) and the code line (y 74).
        p.drawImage(QRect((width() - 48) / 2, 8, 48, 48), picture_);
    }
    p.setPen(kText);
    p.setFont(UiFont(13, true));
    p.drawText(QRect(0, 58, width(), 16), Qt::AlignCenter, hint_);
    p.setPen(kSoft);
    p.setFont(UiFont(11));
    p.drawText(QRect(0, 74, width(), 14), Qt::AlignCenter, code_);
}

CWndEmotion::CWndEmotion(const EmotionTable& table, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), table_(table), pages_(table),
      hint_(new CWndEmotionHint(this)) {
    setMouseTracking(true);
    // Width is the grid plus its side margins: 2*6 + kColumns*30. Height stacks the tab bar, the
    // grid margins, kRows cells and the footer: 28 + 12 + kRows*30 + 28.
    resize(kPad * 2 + EmotionPages::kColumns * kCell, kTabBar + kPad * 2 + EmotionPages::kRows * kCell + kFooter);
    hint_->hide();
}

void CWndEmotion::Popup(QPoint anchor) {
    QPoint at(anchor.x(), anchor.y() - height() - 4);
    if (const QScreen* screen = QWidget::screen()) {
        const QRect area = screen->availableGeometry();
        // Clamps x so the right edge stays on screen. std::max keeps the upper bound at least the
        // left edge, so std::clamp stays valid when the picker is wider than the area, and the
        // left edge wins.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
        // No room above the anchor, so the picker opens 4 px below it instead. For example, with
        // the anchor at y 100 and a height of 300, y becomes -204, which is above the top at 0, so
        // y becomes 104.
        if (at.y() < area.top()) at.setY(anchor.y() + 4);
    }
    move(at);
    show();
}

QRect CWndEmotion::CellRect(int slot) const {
    // Slots fill row by row. Slot kColumns+1 is column 1 of row 1, at x = 6+30 = 36 and y =
    // 28+6+30 = 64.
    return QRect(kPad + (slot % EmotionPages::kColumns) * kCell, kTabBar + kPad + (slot / EmotionPages::kColumns) * kCell,
                 kCell, kCell);
}

QRect CWndEmotion::TabRect(std::size_t group) const {
    // Tabs step 64 px apart and are 60 px wide, leaving a 4 px gap; they are 22 px high inside the
    // 28 px bar.
    return QRect(kPad + static_cast<int>(group) * 64, 4, 60, kTabBar - 6);
}

// Both buttons sit at the right of the footer, 54 px wide with a 4 px gap: Next spans width-60 to
// width-6 and Previous spans width-118 to width-64.
QRect CWndEmotion::PreviousRect() const { return QRect(width() - 118, height() - kFooter + 4, 54, 20); }
QRect CWndEmotion::NextRect() const { return QRect(width() - 60, height() - kFooter + 4, 54, 20); }

int CWndEmotion::SlotAt(QPoint at) const {
    // Only slots that hold an entry on the current page are tested, so an empty cell on a short
    // last page gives -1, the same as a point outside the grid.
    const int count = static_cast<int>(pages_.PageEntries().size());
    for (int slot = 0; slot < count; ++slot)
        if (CellRect(slot).contains(at)) return slot;
    return -1;
}

const QImage& CWndEmotion::Picture(int index) {
    auto it = pictures_.find(index);
    // The file is read on the first request only. A missing or unreadable file caches a null
    // image, which is not retried and which the painters skip. The returned reference stays valid
    // because std::map never moves its nodes on insert.
    if (it == pictures_.end()) it = pictures_.emplace(index, QImage(Q(table_.Entries()[index].picture))).first;
    return it->second;
}

void CWndEmotion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, width(), kTabBar), kPanel);
    p.fillRect(QRect(0, height() - kFooter, width(), kFooter), kPanel);
    p.setFont(UiFont(12));
    for (std::size_t g = 0; g < table_.Groups().size(); ++g) {
        const QRect tab = TabRect(g);
        const bool on = g == pages_.Group();
        p.setPen(on ? kBrand : kBorder);
        p.setBrush(on ? kBrand : Qt::white);
        p.drawRoundedRect(QRectF(tab).adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);
        p.setPen(on ? Qt::white : kText);
        p.drawText(tab, Qt::AlignCenter, Q(table_.Groups()[g].name));
    }
    const std::vector<int> entries = pages_.PageEntries();
    p.setPen(QColor(0xEE, 0xF2, 0xF8));
    p.setBrush(Qt::NoBrush);  // the selected tab's fill must not flood the grid
    // Grid lines are drawn for every cell of a full page, so a short page still shows its empty
    // cells.
    for (int slot = 0; slot < EmotionPages::kPerPage; ++slot) p.drawRect(CellRect(slot));
    for (std::size_t slot = 0; slot < entries.size(); ++slot) {
        const QRect cell = CellRect(static_cast<int>(slot));
        if (static_cast<int>(slot) == hovered_) {
            p.setPen(kBrand);
            p.setBrush(QColor(0xE8, 0xF0, 0xFF));
            p.drawRect(cell.adjusted(0, 0, -1, -1));
        }
        const QImage& picture = Picture(entries[slot]);
        // Centres the picture on the cell. QRect::center rounds down: for a cell at x 6, 30 wide,
        // right() is 35 and center().x() is 20. The +1 moves this to 21, which is 6+15.
        if (!picture.isNull()) p.drawImage(cell.center() - QPoint(picture.width() / 2, picture.height() / 2) + QPoint(1, 1), picture);
    }
    p.setPen(kSoft);
    p.drawText(QRect(kPad + 4, height() - kFooter, 160, kFooter), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("第 %1/%2 页").arg(pages_.Page() + 1).arg(pages_.PageCount()));
    for (auto [r, text, enabled] : {std::tuple{PreviousRect(), QStringLiteral("上一页"), pages_.HasPrevious()},
                                    std::tuple{NextRect(), QStringLiteral("下一页"), pages_.HasNext()}}) {
        // Buttons with nothing to go to are drawn in grey; clicks on them still reach
        // mousePressEvent.
        p.setPen(enabled ? kBrand : kDisabled);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.drawText(r, Qt::AlignCenter, text);
    }
    p.setPen(kBorder);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CWndEmotion::Hover(int slot) {
    // The early return keeps the hint from being repositioned and repainted on every mouse move
    // within the same cell.
    if (slot == hovered_) return;
    hovered_ = slot;
    update();
    if (slot < 0) {
        hint_->hide();
        return;
    }
    const int index = pages_.PageEntries()[slot];
    const Emotion& e = table_.Entries()[index];
    // The hint opens 6 px below and right of the cell's bottom-right corner. The corner is mapped
    // to global coordinates because the hint is its own window.
    hint_->ShowFor(Picture(index), Q(e.hint), Q(e.code), mapToGlobal(CellRect(slot).bottomRight() + QPoint(6, 6)));
}

// Move events arrive without a pressed button because the constructor turns on mouse tracking.
void CWndEmotion::mouseMoveEvent(QMouseEvent* e) { Hover(SlotAt(e->position().toPoint())); }

void CWndEmotion::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // As a Qt::Popup this widget also receives the click that lands outside it, and that click
    // closes it.
    if (!rect().contains(at)) {
        hide();
        return;
    }
    for (std::size_t g = 0; g < table_.Groups().size(); ++g) {
        if (!TabRect(g).contains(at)) continue;
        pages_.SelectGroup(g);
        // After a group switch the hovered slot would point at a different entry, so the hover and
        // hint are cleared.
        Hover(-1);
        update();
        return;
    }
    if (PreviousRect().contains(at)) pages_.Previous();
    // These branches do not return. The buttons lie in the footer, outside every cell, so SlotAt
    // gives -1 and the code falls through to the repaint at the end.
    if (NextRect().contains(at)) pages_.Next();
    if (const int slot = SlotAt(at); slot >= 0) {
        const int index = pages_.PageEntries()[slot];
        // Hiding comes before onPick, so the callback sees the picker already closed and its hover
        // state reset by hideEvent.
        hide();
        if (onPick) onPick(index);
        return;
    }
    Hover(-1);
    update();
}

void CWndEmotion::leaveEvent(QEvent*) { Hover(-1); }

void CWndEmotion::hideEvent(QHideEvent*) {
    // The hover is reset without a repaint because the widget is hidden; the next Popup starts
    // with no highlighted cell.
    hovered_ = -1;
    hint_->hide();
}

}  // namespace zv
