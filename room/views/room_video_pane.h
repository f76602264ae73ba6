#pragma once
// The room window's video windows on screen: the three public windows in the
// video pane, the floating private windows, their pop-ups and the snapshot
// hint; and the room operations the windows' toolbars and menus start.
#include <QRect>
#include <memory>
#include <vector>

#include "media/video/user_video_windows.h"

class QWidget;

namespace zv {

class CWndRoom;
class RoomChatPane;
class SnapHintView;
class UserVideoView;
struct SkinResources;

class RoomVideoPane {
public:
    RoomVideoPane(CWndRoom& room, RoomChatPane& chat, const SkinResources& skin, QWidget* parent);
    ~RoomVideoPane();

    // The three public windows spread across the room's video pane.
    void Place(const QRect& pane);
    void Show(bool visible);
    UserVideoView& Public(int position) { return *public_[std::size_t(position)]; }

private:
    void WireHooks();

    CWndRoom& room_;
    RoomChatPane& chat_;
    const SkinResources& skin_;
    QWidget* parent_;
    std::vector<UserVideoView*> public_;
    std::vector<QWidget*> owned_;  // top-level private windows, pop-ups and the hint
    QRect pane_;
};

}  // namespace zv
