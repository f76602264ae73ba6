/*
 * Builds the room's screen widget over the room logic: caption buttons in a SkinHost, then the
 * user list, chat, gifts, gift effects, gift windows, video, media bar and charge-mic views. Every
 * rectangle comes from Pane, which is the skin layout resolved for the room's layout style.
 * PlaceChildren applies those rectangles on resize and on each Refresh. The room's change callback
 * drives Refresh, which also follows the room's visible and enabled state. Button clicks become
 * WM_COMMAND messages to the room window, except up-mic, which opens its menu here.
 */
#include "room/views/room_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/window_messages.h"
#include "config/skin/skin_draw.h"
#include "media/audio/views/media_setting_view.h"
#include "media/mic/views/charge_mic_view.h"
#include "media/mic/views/up_mic_menu.h"
#include "platform/code_page.h"
#include "room/views/room_video_pane.h"
#include "gift/views/gift_and_game_panes.h"
#include "gift/views/gift_show_views.h"
#include "gift/views/gift_windows.h"
#include "room/views/user_list_view.h"

namespace zv {
namespace {

// Height of a chat pane's title header, which the gift scroll strips also fit inside.
constexpr int kPaneHeader = 28;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

RoomView::RoomView(CWndRoom& room, RoomChatSettings chat, const SkinResources& skin, QWidget* parent)
    : QWidget(parent), room_(room), host_(room.env().loop, skin, [this](unsigned id) { OnButton(id); }) {
    setMouseTracking(true);
    AddCaptionButtons();
    userList_ = new UserListView(room.userList(), room.env().levels, room.env().loop, skin, this);
    // The chat settings are moved into the chat pane, which must exist before video_ because the
    // video pane keeps a reference to it.
    chat_ = std::make_unique<RoomChatPane>(room, std::move(chat), skin, this);
    gifts_ = new CGiftAndGamePanes(room.gifts(), room.bank(), this);
    giftShow_ = std::make_unique<GiftShowViews>(room.gifts().display(), room.env().loop, this);
    giftWindows_ = std::make_unique<GiftWindows>(room.gifts(), room.env().dialogs, room.env().loop, skin, this);
    room.gifts().display().minimized = [this] { return window()->isMinimized(); };  // no effects then
    video_ = std::make_unique<RoomVideoPane>(room, *chat_, skin, this);
    mediaBar_ = new MediaSettingView(room.mediaBar(), room.env().loop, skin, this);
    chargeMic_ = new media::ChargeMicView(room.chargeMic(), room.env().loop, skin, this);
    // From here on, every room change re-places the children and repaints.
    room_.onChanged() = [this] { Refresh(); };
    if (parent) parent->installEventFilter(this);  // the room fills the frame through its resizes
    // Stays hidden until Refresh sees the room's state as visible.
    hide();
    Refresh();
}

RoomView::~RoomView() {
    // Both room callbacks capture this, so they are cleared before the children go.
    room_.onChanged() = nullptr;
    room_.gifts().display().minimized = nullptr;
    video_.reset();  // its hooks call into the chat pane
}

void RoomView::OnButton(unsigned id) {
    // The up-mic menu opens just under the button's bottom-left corner. Every other id, the window
    // buttons included, is posted to the room window with the id as the command.
    if (id == IDC_ROOM_UP_MIC) {
        const QRect r = UpMicRect();
        media::ExecUpMicMenu(room_.mics(), this, mapToGlobal(QPoint(r.left(), r.bottom())));
        return;
    }
    room_.env().loop.Send(room_.Window(), WM_COMMAND, id);
}

// Left of the bank button, the leftmost of the caption's, as wide as the lobby button.
QRect RoomView::UpMicRect() const {
    // Example: a bank button at x 700 and a lobby button 60 wide give an up-mic rectangle from x
    // 634, 60 wide, with the bank's top and height.
    const QRect bank = Pane(IDC_ROOM_BANK);
    const int width = Pane(IDC_ROOM_LOBBY).width();
    return QRect(bank.left() - 6 - width, bank.top(), width, bank.height());
}

void RoomView::AddCaptionButtons() {
    const SkinResources& skin = host_.skin();
    for (auto [id, image, tip] : {std::tuple{IDC_ROOM_MINIMIZE, 20014, u"最小化"},
                                  std::tuple{IDC_ROOM_MAXIMIZE, 20016, u"最大化"},
                                  std::tuple{IDC_ROOM_CLOSE, 20015, u"退出房间"}}) {
        // Rectangles start empty; PlaceChildren sets them from the layout.
        CVirButton& b = host_.Add(int(id), VBS_PUSH, {});
        host_.SetStrip(b, image, 4);
        b.SetToolTip(tip);
    }
    for (auto [id, text] : {std::pair{IDC_ROOM_UP_MIC, u"上 麦"}, std::pair{IDC_ROOM_LOBBY, u"大 厅"},
                            std::pair{IDC_ROOM_LEAVE, u"退出房间"}, std::pair{IDC_ROOM_FAVOURITE, u"收藏"},
                            std::pair{IDC_ROOM_BANK, u"银 行"}}) {
        CVirButton& b = host_.Add(int(id), VBS_PUSH, {});
        host_.SetStrip(b, 20007, 4);
        b.SetText(text);
        b.SetTextColours(SkinColour(skin, 18), SkinColour(skin, 6), SkinColour(skin, 13));
    }
}

QRect RoomView::Pane(int key) const {
    LayoutRect r{};
    // layoutStyle counts from 1 and the layout's rule index from 0, so style 1 uses rule 0.
    host_.skin().layout.Resolve(key, room_.State().layoutStyle - 1, {0, 0, width(), height()}, r);
    return QRect(r.left, r.top, r.Width(), r.Height());
}

void RoomView::PlaceChildren() {
    for (unsigned id : {IDC_ROOM_MINIMIZE, IDC_ROOM_MAXIMIZE, IDC_ROOM_CLOSE, IDC_ROOM_LOBBY, IDC_ROOM_LEAVE,
                        IDC_ROOM_FAVOURITE, IDC_ROOM_BANK})
        host_.Find(int(id))->SetRect(ToLayoutRect(Pane(int(id))));
    // Up-mic has no layout key of its own and is placed beside the bank button.
    host_.Find(IDC_ROOM_UP_MIC)->SetRect(ToLayoutRect(UpMicRect()));
    host_.Find(IDC_ROOM_FAVOURITE)->SetText(room_.State().favourite ? u"已收藏" : u"收藏");
    userList_->setGeometry(Pane(kRoomUserListKey));
    video_->Place(Pane(kRoomVideoKey));
    mediaBar_->setGeometry(Pane(kRoomMediaBarKey));
    // The chat views sit inside the drawn frames: one pixel in from the sides and bottom, and
    // below the header.
    chat_->Place(Pane(kRoomPublicChatKey).adjusted(1, kPaneHeader, -1, -1),
                 Pane(kRoomPrivateChatKey).adjusted(1, kPaneHeader, -1, -1), Pane(kRoomInputKey));
    gifts_->setGeometry(Pane(kRoomGiftKey));
    // The gift scroll and the track sit in the chat panes' headers, beside their titles.
    const QRect pub = Pane(kRoomPublicChatKey), priv = Pane(kRoomPrivateChatKey), video = Pane(kRoomVideoKey);
    // Example: a public pane at (300, 100), 400 wide, gives a scroll strip at (364, 101) that is
    // 330 wide and 26 high. The last rectangle passed is the video and public panes united.
    giftShow_->Place(QRect(pub.left() + 64, pub.top() + 1, pub.width() - 70, kPaneHeader - 2),
                     QRect(priv.left() + 64, priv.top() + 1, priv.width() - 66, kPaneHeader - 2),
                     QRect(video.left() + 1, video.bottom() - 66, video.width() - 2, 66), video.united(pub));
}

void RoomView::Refresh() {
    const RoomWindowState& s = room_.State();
    // Fills the parent before placing, so the layout uses the current size.
    if (parentWidget() && geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
    PlaceChildren();
    userList_->Refresh();
    gifts_->Refresh();
    giftShow_->Refresh();
    // The reconnect notice is painted where the video windows sit.
    video_->Show(s.roomState != kRoomReconnecting);
    mediaBar_->Refresh();
    // Disabled only while the room is visible but not enabled; a hidden view stays enabled.
    setEnabled(s.enabled || !s.visible);
    // Shows and raises only on the hidden-to-visible change, so repeated refreshes don't keep
    // raising it.
    if (s.visible && !isVisible()) {
        show();
        raise();
    }
    if (!s.visible && isVisible()) hide();
    update();
}

void RoomView::resizeEvent(QResizeEvent*) { PlaceChildren(); }

bool RoomView::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the parent in the constructor. A parent resize resizes this view, whose
    // resizeEvent re-places the children, and the event still goes on to the parent.
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

// Painted in layers: background, caption, pane frames, then buttons, then the reconnect notice
// over the video pane.
void RoomView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    p.fillRect(rect(), SkinColour(skin, 2));
    DrawCaption(p);
    DrawVideoPane(p, Pane(kRoomVideoKey));
    DrawPaneFrame(p, Pane(kRoomPublicChatKey), QStringLiteral("公 聊"));
    DrawPaneFrame(p, Pane(kRoomPrivateChatKey), QStringLiteral("私 聊"));
    host_.Draw(p);
    if (room_.State().roomState == kRoomReconnecting) DrawReconnectBar(p);
}

void RoomView::DrawCaption(QPainter& p) {
    const SkinResources& skin = host_.skin();
    const QRect bar = Pane(kRoomCaptionKey);
    if (const CResImg* img = skin.images.ById(20001)) DrawThreeSliceStretch(p, *img, bar, 8, 8);
    p.setPen(SkinColour(skin, 16));
    p.setFont(UiFont(14, true));
    // The title stops 12 pixels left of the up-mic button and is elided to fit.
    const int right = UpMicRect().left() - 12;
    const QRect title(14, bar.top(), right - 14, bar.height());
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(Q(room_.State().caption), Qt::ElideRight, title.width()));
}

void RoomView::DrawReconnectBar(QPainter& p) {
    const SkinResources& skin = host_.skin();
    const QRect video = Pane(kRoomVideoKey);
    const QRect bar(video.left() + 40, video.top() + 80, video.width() - 80, 56);
    p.setPen(SkinColour(skin, 24));
    p.setBrush(QColor(0xFF, 0xF8, 0xE6));
    p.setRenderHint(QPainter::Antialiasing);
    p.drawRoundedRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    if (const CResImg* warn = skin.images.ById(20023)) DrawResImg(p, *warn, QRect(bar.left() + 16, bar.top() + 20, 16, 16));
    p.setPen(SkinColour(skin, 4));
    p.setFont(UiFont(14, true));
    p.drawText(bar.adjusted(44, 6, -12, -26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("与房间服务器的连接已断开，正在重新连接……"));
    p.setFont(UiFont(12));
    p.setPen(SkinColour(skin, 5));
    p.drawText(bar.adjusted(44, 28, -12, -6), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("第 %1 次尝试，共 11 次").arg(std::max(1, room_.State().reconnectAttempts)));
}

void RoomView::DrawPaneFrame(QPainter& p, const QRect& r, const QString& title) const {
    const SkinResources& skin = host_.skin();
    p.fillRect(r, Qt::white);
    if (const CResImg* header = skin.images.ById(3002))
        DrawThreeSliceStretch(p, *header, QRect(r.left(), r.top(), r.width(), kPaneHeader), 4, 4);
    p.setPen(SkinColour(skin, 21));
    p.setFont(UiFont(12, true));
    p.drawText(QRect(r.left() + 10, r.top(), r.width() - 20, kPaneHeader), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.setPen(SkinColour(skin, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void RoomView::DrawVideoPane(QPainter& p, const QRect& r) const {
    p.fillRect(r, Qt::white);
    p.setPen(SkinColour(host_.skin(), 3));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void RoomView::mouseMoveEvent(QMouseEvent* e) {
    if (host_.MouseMove(e->pos())) update();
    e->ignore();  // the frame under it moves itself by the caption
}

void RoomView::mousePressEvent(QMouseEvent* e) {
    if (host_.Press(e->pos())) {
        update();
        return;
    }
    // Presses no button takes go on to the parent.
    e->ignore();
}

void RoomView::mouseReleaseEvent(QMouseEvent* e) {
    if (host_.Release(e->pos())) update();
    e->ignore();
}

// Double clicks always go on to the parent.
void RoomView::mouseDoubleClickEvent(QMouseEvent* e) { e->ignore(); }

void RoomView::leaveEvent(QEvent*) {
    // Repaints only when the host reports a hover change.
    if (host_.Leave()) update();
}

}  // namespace zv
