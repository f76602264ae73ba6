/*
 * Builds the room's tab widget of gifts and games. The gift list is the first tab, further panes
 * are added later through AddPane, and Refresh reaches only the gift list.
 */
#include "gift/views/gift_and_game_panes.h"

#include "gift/views/gift_list_view.h"

namespace zv {

CGiftAndGamePanes::CGiftAndGamePanes(RoomGifts& gifts, CRoomBank& bank, QWidget* parent)
    : QTabWidget(parent), giftList_(new GiftListView(gifts, bank, this)) {
    // Tabs down the left edge: the room's pane is wide and short.
    setTabPosition(QTabWidget::West);
    setStyleSheet(QStringLiteral(
        "QTabWidget::pane { border: 1px solid #CCD6E4; background: white; }"
        "QTabWidget > QTabBar::tab { background: #EAF1FB; color: #3D4B5C; padding: 6px 3px; font-weight: bold;"
        " border: 1px solid #CCD6E4; border-right: none; }"
        "QTabWidget > QTabBar::tab:selected { background: #FF7A2F; color: white; }"));
    addTab(giftList_, QStringLiteral("礼物"));
}

void CGiftAndGamePanes::Refresh() { giftList_->Refresh(); }

}  // namespace zv
