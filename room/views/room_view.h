#pragma once
// The room window on screen: it fills the main frame with its caption bar
// (title, lobby, leave and favourite buttons, window buttons) and the panes
// placed by the skin's layout for the room's layout style: the user list, the
// video windows, gifts, public and private chat, the chat input bar and the
// media bar. Panes that later parts fill are drawn as their empty frames.
#include <QWidget>
#include <memory>

#include "app/views/skin_host.h"
#include "room/views/room_chat_pane.h"
#include "room/window/wnd_room.h"

namespace zv {

class MediaSettingView;
class RoomVideoPane;
class UserListView;
class CGiftAndGamePanes;
class GiftShowViews;
class GiftWindows;
namespace media {
class ChargeMicView;
}

// Layout keys of the room window's parts (rule index = layout style - 1).
enum RoomLayoutKey : int {
    kRoomCaptionKey = 32001,
    kRoomUserListKey = 32010,
    kRoomVideoKey = 32011,
    kRoomGiftKey = 32012,
    kRoomPublicChatKey = 32013,
    kRoomPrivateChatKey = 32014,
    kRoomInputKey = 32015,
    kRoomMediaBarKey = 32016,
};

class RoomView final : public QWidget {
public:
    RoomView(CWndRoom& room, RoomChatSettings chat, const SkinResources& skin, QWidget* parent);
    ~RoomView() override;

    void Refresh();
    // A pane's rectangle in this widget for the room's layout style.
    QRect Pane(int key) const;
    UserListView& userList() { return *userList_; }
    RoomChatPane& chat() { return *chat_; }
    CGiftAndGamePanes& gifts() { return *gifts_; }
    GiftShowViews& giftShow() { return *giftShow_; }
    GiftWindows& giftWindows() { return *giftWindows_; }
    RoomVideoPane& video() { return *video_; }
    MediaSettingView& mediaBar() { return *mediaBar_; }
    media::ChargeMicView& chargeMic() { return *chargeMic_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    void AddCaptionButtons();
    void OnButton(unsigned id);
    QRect UpMicRect() const;
    void PlaceChildren();
    void DrawCaption(QPainter& p);
    void DrawReconnectBar(QPainter& p);
    void DrawPaneFrame(QPainter& p, const QRect& r, const QString& title) const;
    void DrawVideoPane(QPainter& p, const QRect& r) const;

    CWndRoom& room_;
    SkinHost host_;
    UserListView* userList_ = nullptr;
    MediaSettingView* mediaBar_ = nullptr;
    media::ChargeMicView* chargeMic_ = nullptr;
    std::unique_ptr<RoomChatPane> chat_;
    CGiftAndGamePanes* gifts_ = nullptr;
    std::unique_ptr<GiftShowViews> giftShow_;
    std::unique_ptr<GiftWindows> giftWindows_;
    std::unique_ptr<RoomVideoPane> video_;
};

}  // namespace zv
