#pragma once
// The gift list of the room's gift pane: the recipient chooser, the count box
// and its lock, the catalogue's groups as tabs of gift buttons, and the
// panel's buttons (group send, gift with message, world gift, treasure box,
// points and spending detail).
#include <QWidget>

#include "gift/room/room_gifts.h"

class QComboBox;
class QPushButton;
class QTabWidget;

namespace zv {

class CRoomBank;

class GiftListView final : public QWidget {
public:
    GiftListView(RoomGifts& gifts, CRoomBank& bank, QWidget* parent);

    // Fills the recipient chooser again (users came or went) and shows the count.
    void Refresh();

private:
    QWidget* GroupPage(const GiftGroup& group);
    QWidget* ButtonRow();

    RoomGifts& gifts_;
    CRoomBank& bank_;
    QComboBox* recipients_;
    QComboBox* count_;
    QPushButton* lock_;
    QTabWidget* groups_;
    std::vector<CWndGift::Recipient> shown_;
};

}  // namespace zv
