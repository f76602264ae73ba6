/*
 * Gives the room's user-video windows their widgets. A view for each public window is made up
 * front; views for private windows, pop-ups and the snapshot hint are made when the video logic
 * announces them. All views are raw pointers kept in two lists and deleted in the destructor,
 * after the callbacks that make them are cleared. Hooks send a window's addressee and colour-bar
 * actions to the chat pane and its text copies to the clipboard.
 */
#include "room/views/room_video_pane.h"

#include <QClipboard>
#include <QGuiApplication>

#include "media/video/views/gdi_video_player.h"
#include "media/video/views/snap_hint_view.h"
#include "media/video/views/user_video_popup_view.h"
#include "media/video/views/user_video_view.h"
#include "room/views/room_chat_pane.h"
#include "room/window/wnd_room.h"

namespace zv {

RoomVideoPane::RoomVideoPane(CWndRoom& room, RoomChatPane& chat, const SkinResources& skin, QWidget* parent)
    : room_(room), chat_(chat), skin_(skin), parent_(parent) {
    CUserVideoWindows& windows = room.video();
    MessageLoop& loop = room.env().loop;
    for (int i = 0; i < CUserVideoWindows::kPublicCount; ++i)
        public_.push_back(new UserVideoView(windows.Public(i), loop, skin, parent));
    windows.onPrivateCreated = [this, &loop](CWndUserVideo& window) {
        auto* view = new UserVideoView(window, loop, skin_, parent_);
        // Below the public windows at the pane's right, each new one a step down and left.
        const QPoint corner = parent_->mapToGlobal(pane_.bottomRight());
        // Example: with the pane's bottom right mapped to global (900, 500) and n = 2, the view
        // goes to x = 900 - kWidth - 60 and y = 556. owned_ also holds the hint and pop-ups, so
        // they count toward n, and n wraps at kMaxPrivate.
        const int n = int(owned_.size() % CUserVideoWindows::kMaxPrivate);
        view->move(corner.x() - CWndUserVideo::kWidth - 12 - 24 * n, corner.y() + 8 + 24 * n);
        owned_.push_back(view);
    };
    windows.popups().onCreated = [this, &loop](CUserVideoPopupWnd& popup) {
        owned_.push_back(new UserVideoPopupView(popup, loop, skin_, parent_));
    };
    // The factory makes a new GdiVideoPlayer on each call.
    windows.SetPlayers([] { return std::make_unique<GdiVideoPlayer>(); });
    owned_.push_back(new SnapHintView(windows.snapHint(), loop, skin, parent));
    WireHooks();
}

// Callbacks and hooks are cleared first, so the video logic cannot reach this object or a deleted
// view.
RoomVideoPane::~RoomVideoPane() {
    CUserVideoWindows& windows = room_.video();
    windows.onPrivateCreated = nullptr;
    windows.popups().onCreated = nullptr;
    windows.hooks.chatTarget = nullptr;
    windows.hooks.sendColourBar = nullptr;
    windows.hooks.copyText = nullptr;
    for (QWidget* w : owned_) delete w;
    for (UserVideoView* v : public_) delete v;
}

void RoomVideoPane::Place(const QRect& pane) {
    pane_ = pane;
    const int size = CWndUserVideo::kWidth;
    // The gap assumes three windows across. Example: a pane 700 wide with windows w wide gives gap
    // = max(4, (700 - 3w) / 4), and windows start at left + gap + i·(w + gap). A pane shorter than
    // a window puts them at its top.
    const int gap = std::max(4, (pane.width() - 3 * size) / 4);
    const int top = pane.top() + std::max(0, (pane.height() - CWndUserVideo::kHeight) / 2);
    for (int i = 0; i < int(public_.size()); ++i) public_[std::size_t(i)]->move(pane.left() + gap + i * (size + gap), top);
}

// Only the public views; private windows and pop-ups keep their own visibility.
void RoomVideoPane::Show(bool visible) {
    for (UserVideoView* v : public_) v->setVisible(visible);
}

void RoomVideoPane::WireHooks() {
    VideoRoomHooks& hooks = room_.video().hooks;
    hooks.chatTarget = [this](std::uint32_t id) { chat_.PickUser(id); };
    // The user is made the addressee first, so the colour bar goes to that user.
    hooks.sendColourBar = [this](std::uint32_t id, int colour) {
        chat_.PickUser(id);
        chat_.input().SendColourBar(colour);
    };
    hooks.copyText = [](const std::u16string& text) {
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(text));
    };
}

}  // namespace zv
