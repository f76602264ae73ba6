#pragma once
// CGiftAndGamePanes: the room's pane of gifts and games. It starts with the
// gift list ("礼 物"); the games panel adds its own tab with AddPane.
#include <QTabWidget>

#include "gift/room/room_gifts.h"

namespace zv {

class CRoomBank;
class GiftListView;

class CGiftAndGamePanes final : public QTabWidget {
public:
    CGiftAndGamePanes(RoomGifts& gifts, CRoomBank& bank, QWidget* parent);

    void AddPane(QWidget* pane, const QString& title) { addTab(pane, title); }
    GiftListView& giftList() { return *giftList_; }
    void Refresh();

private:
    GiftListView* giftList_;
};

}  // namespace zv
