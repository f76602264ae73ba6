#pragma once
// The menu of the room window's up-mic button: the mic kinds, queueing and
// leaving as the microphones allow them right now.
#include <QPoint>

class QWidget;

namespace zv::media {

class RoomMics;

// Shows the menu at `global` and acts on the chosen item.
void ExecUpMicMenu(RoomMics& mics, QWidget* parent, QPoint global);

}  // namespace zv::media
