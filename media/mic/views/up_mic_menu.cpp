/*
 * Shows the up-mic menu from RoomMics as a QMenu, with a separator for each id 0, and hands the
 * chosen item's id back. A refused or dismissed menu does nothing.
 */
#include "media/mic/views/up_mic_menu.h"

#include <QMenu>

#include "media/mic/room_mics.h"

namespace zv::media {

void ExecUpMicMenu(RoomMics& mics, QWidget* parent, QPoint global) {
    const auto items = mics.UpMicMenu();
    if (!items) return;
    QMenu menu(parent);
    for (const MenuItem& item : *items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdU16String(item.text));
        action->setEnabled(item.enabled);
        action->setData(item.id);
    }
    if (QAction* chosen = menu.exec(global)) mics.OnUpMicMenu(chosen->data().toUInt());
}

}  // namespace zv::media
