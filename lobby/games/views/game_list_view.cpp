/*
 * Draws the games panel and turns mouse input into calls on the CWndGameList logic, which holds
 * the tabs, the shown list and the hover and press state. The constructor loads each game's
 * picture once into icons_. paintEvent draws the tab strip, then the shown tab's cells on the same
 * grid the logic uses for hit tests, so both must keep agreeing on kSpacingX, kSpacingY and the
 * cell size. Mouse positions are made relative to the list before they are passed on, and the
 * widget repaints after anything that can change a highlight.
 */
#include "lobby/games/views/game_list_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "config/skin/skin_draw.h"

namespace zv {
namespace {

// Each side of a game picture is capped at this size separately, inside its 48-pixel cell.
constexpr int kIconMax = 43;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

GameListView::GameListView(CWndGameList& logic, const SkinResources& skin,
                           const std::filesystem::path& programDirectory, QWidget* parent)
    : QWidget(parent), logic_(logic), skin_(skin) {
    // With tracking on, move events arrive even when no button is pressed, which the hover hint
    // needs.
    setMouseTracking(true);
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(12);
    setFont(f);
    for (const auto& tab : logic_.Tabs())
        for (const GameEntry* game : tab.games) {
            // The file is named after the entry's icon number (gameItem/7.png for icon number 7),
            // but the picture is stored under the game id.
            const auto path = programDirectory / "gameItem" / (std::to_string(game->iconNumber) + ".png");
            QPixmap icon(QString::fromStdString(path.string()));
            if (!icon.isNull()) icons_[game->gameId] = icon;  // a missing picture leaves the cell empty
        }
    // Gives mouseMoveEvent a millisecond clock for the logic's hover throttle.
    clock_.start();
}

QRect GameListView::TabRect(int index) const {
    const int count = std::max<int>(1, int(logic_.Tabs().size()));
    // Tabs share the width evenly, at most 84 pixels each. A width of 300 with three tabs gives
    // (300 - 12) / 3 = 96, capped to 84, so the tabs start at 6, 90 and 174, each 82 wide.
    const int w = std::min(84, (width() - 2 * kMargin) / count);
    return QRect(kMargin + index * w, 4, w - 2, kTabHeight - 4);
}

QRect GameListView::ListRect() const {
    return QRect(kMargin, kTabHeight + 8, width() - 2 * kMargin, height() - kTabHeight - 10);
}

void GameListView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(0xF7, 0xF9, 0xFC));
    const auto& tabs = logic_.Tabs();
    for (int i = 0; i < int(tabs.size()); ++i) {
        const QRect r = TabRect(i);
        const bool on = i == logic_.ShownList();
        p.setPen(on ? QColor(0x3C, 0x7B, 0xE0) : QColor(0xC9, 0xD5, 0xE6));
        p.setBrush(on ? QColor(Qt::white) : QColor(0xEC, 0xF1, 0xF8));
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, 4), 4, 4);
        p.setPen(on ? QColor(0x1F, 0x4E, 0x8C) : QColor(0x5A, 0x68, 0x7D));
        QFont f = font();
        f.setBold(on);
        p.setFont(f);
        p.drawText(r, Qt::AlignCenter, Q(tabs[i].caption));
    }
    p.setPen(QColor(0xC9, 0xD5, 0xE6));
    p.drawLine(0, kTabHeight, width(), kTabHeight);
    if (tabs.empty()) return;
    const QRect list = ListRect();
    const auto& games = tabs[logic_.ShownList()].games;
    // This is the same column count IconAt derives from the list width, so drawn cells and hit
    // cells line up. A 288-pixel list holds 5 columns, and game 7 lands in column 2, row 1.
    const int columns = std::max(1, list.width() / CWndGameList::kSpacingX);
    for (int i = 0; i < int(games.size()); ++i) {
        const QRect cell(list.left() + (i % columns) * CWndGameList::kSpacingX,
                         list.top() + (i / columns) * CWndGameList::kSpacingY, CWndGameList::kCellWidth,
                         CWndGameList::kCellHeight);
        DrawCell(p, cell, *games[i], i == logic_.Hovered() || i == logic_.Pressed());
        QFont f = font();
        f.setPixelSize(10);
        f.setBold(false);
        p.setFont(f);
        p.setPen(QColor(0x4A, 0x57, 0x6B));
        // The name label sits under the cell, one spacing wide, and is elided to fit.
        p.drawText(QRect(cell.left() - 2, cell.bottom() + 1, CWndGameList::kSpacingX, 11), Qt::AlignCenter,
                   p.fontMetrics().elidedText(Q(games[i]->gameName), Qt::ElideRight, CWndGameList::kSpacingX));
    }
}

void GameListView::DrawCell(QPainter& p, const QRect& cell, const GameEntry& game, bool hot) const {
    if (const CResImg* back = skin_.images.ById(hot ? 3321 : 3320)) {
        const QRect src = SourceRect(*back);
        DrawResImg(p, *back, QRect(cell.center() - QPoint(src.width() / 2, src.height() / 2), src.size()));
    }
    const auto icon = icons_.find(game.gameId);
    if (icon == icons_.end()) return;
    const QSize size = icon->second.size().boundedTo(QSize(kIconMax, kIconMax));
    p.drawPixmap(QRect(cell.center() - QPoint(size.width() / 2, size.height() / 2) + QPoint(1, 1), size),
                 icon->second);
}

void GameListView::mouseMoveEvent(QMouseEvent* e) {
    // The logic works in list coordinates, so the list's top-left corner is subtracted first.
    const QPoint at = e->position().toPoint() - ListRect().topLeft();
    const int before = logic_.Hovered();
    if (logic_.OnMouseMove(at.x(), at.y(), ListRect().width(), std::uint32_t(clock_.elapsed()))) {
        setToolTip(Q(logic_.Hint()));
        QToolTip::showText(e->globalPosition().toPoint(), toolTip(), this);
    }
    // Repaints only when the highlighted cell changed, not on every move.
    if (logic_.Hovered() != before) update();
}

void GameListView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    for (int i = 0; i < int(logic_.Tabs().size()); ++i)
        if (TabRect(i).contains(pos)) {
            // Tab ids run from kFirstGameTabId in tab order, and PressTab maps them back to the
            // index.
            logic_.PressTab(kFirstGameTabId + i);
            update();
            return;
        }
    const QPoint at = pos - ListRect().topLeft();
    logic_.OnPress(at.x(), at.y(), ListRect().width());
    update();
}

void GameListView::leaveEvent(QEvent*) {
    logic_.OnLeave();
    update();
}

}  // namespace zv
