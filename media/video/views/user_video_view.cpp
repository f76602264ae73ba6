/*
 * Draws one video window as a Qt widget over a CWndUserVideo. Refresh and paintEvent read names,
 * flags and meter bars from the logic, and button clicks and double clicks go back to the logic's
 * window as messages through the loop. Buttons and areas are placed from the skin layout against
 * the fixed widget size. A child CWndGdiVideo pane paints the frames that DrawPicture hands on.
 * The view registers itself with the logic when constructed and clears that registration in its
 * destructor.
 */
#include "media/video/views/user_video_view.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "config/skin/skin_draw.h"
#include "media/video/video_messages.h"
#include "media/video/views/spectrum_bars.h"
#include "media/video/views/wnd_gdi_video.h"

namespace zv {
namespace {

constexpr int kTitleHeight = 24;
// Height of the bottom band: for a widget 200 high, paintEvent fills rows 174 to 198 with it, and
// row 199 is left for the border.
constexpr int kToolbarHeight = 26;


}  // namespace

// Private windows become frameless tool windows; public ones are plain child widgets.
UserVideoView::UserVideoView(CWndUserVideo& logic, MessageLoop& loop, const SkinResources& skin, QWidget* parent)
    : QWidget(parent, logic.Role() == kVideoPrivate ? Qt::Tool | Qt::FramelessWindowHint : Qt::Widget),
      logic_(logic), loop_(loop), host_(loop, skin, [this](unsigned id) { Click(id); }) {
    // The size is fixed because Place resolves each button once against width() and height(), and
    // the buttons would not follow a resize.
    setFixedSize(CWndUserVideo::kWidth, CWndUserVideo::kHeight);
    host_.Attach(*this);
    pane_ = new CWndGdiVideo(&skin, this);
    pane_->setGeometry(Place(33705));
    // The pane paints the picture; clicks on it belong to this window.
    pane_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The buttons must exist before Refresh, which uses each Find result without a null check.
    AddButtons();
    logic_.SetView(this);
    Refresh();
}

UserVideoView::~UserVideoView() { logic_.SetView(nullptr); }

QRect UserVideoView::Place(int key) const {
    LayoutRect r{};
    host_.skin().layout.Resolve(key, 0, {0, 0, width(), height()}, r);
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Each button's layout key is 30000 plus its id, the same rule PopupMenu uses to anchor the menu
// under its button.
void UserVideoView::AddButtons() {
    struct Tool {
        unsigned id;
        int image;
        int slices;
        unsigned style;
    };
    const Tool tools[] = {
        {kIdVideoColourBar, 3124, 4, VBS_PUSH}, {kIdVideoMenu, 3126, 4, VBS_PUSH},
        {kIdPopOut, 3800, 8, VBS_TWOSTATE},     {kIdVideoToggle, 3801, 8, VBS_TWOSTATE},
        {kIdSoundToggle, 3802, 8, VBS_TWOSTATE}, {kIdSnapshot, 3803, 4, VBS_PUSH},
        {kIdClosePrivate, 3804, 4, VBS_PUSH},   {kIdTakeThisMic, 3707, 4, VBS_PUSH},
    };
    for (const Tool& t : tools) {
        CVirButton& b = host_.Add(int(t.id), t.style, ToLayoutRect(Place(int(30000 + t.id))));
        host_.SetStrip(b, t.image, t.slices);
    }
    host_.Find(kIdVideoColourBar)->SetToolTip(u"送彩条");
    host_.Find(kIdVideoMenu)->SetToolTip(u"用户菜单");
    // The name and the flower count are labels that click like buttons.
    for (unsigned id : {kIdVideoName, kIdVideoFlowers}) {
        CVirButton& label = host_.Add(int(id), VBS_PUSH, ToLayoutRect(Place(int(30000 + id))));
        label.SetTextAlignment((id == kIdVideoName ? Qt::AlignLeft : Qt::AlignCenter) | Qt::AlignVCenter);
    }
    host_.Find(kIdVideoFlowers)->SetToolTip(u"送彩条");
}

// Every button, labels included, reaches the logic this way: its id travels as wParam of
// UM_VIRBTN_CLICK, and the logic's OnMessage hands it to OnClick.
void UserVideoView::Click(unsigned id) { loop_.Send(logic_.Window(), UM_VIRBTN_CLICK, id, 0); }

// May be called from the logic's Draw off the GUI thread; the pane copies under its own lock and
// queues the repaint.
void UserVideoView::DrawPicture(const std::uint8_t* rgb, int width, int height) { pane_->SetPicture(rgb, width, height); }

void UserVideoView::ResetPicture() { pane_->ResetPicture(); }

void UserVideoView::Refresh() {
    const SkinResources& skin = host_.skin();
    const bool held = logic_.WindowKind() != kVideoEmpty;
    CVirButton* name = host_.Find(kIdVideoName);
    name->SetText(logic_.NameText());
    name->SetFont(UiFont(12, held));
    const QColor nameColour = held ? QColor(Qt::white) : SkinColour(skin, 14);
    name->SetTextColours(nameColour, held ? QColor(0xFF, 0xE0, 0x8A) : nameColour, nameColour);
    // The tooltip is the nickname followed by the id in brackets, e.g. abc with id 123 gives
    // abc(123); an empty window gets none.
    name->SetToolTip(held ? logic_.NameText() + u"(" + QString::number(logic_.ShownUserId()).toStdU16String() + u")"
                          : std::u16string());
    CVirButton* flowers = host_.Find(kIdVideoFlowers);
    flowers->SetText(logic_.FlowerText());
    flowers->SetFont(UiFont(11, true));
    flowers->SetTextColours(QColor(0xFF, 0xC8, 0x57), QColor(0xFF, 0xE0, 0x8A), SkinColour(skin, 13));
    for (unsigned id : {kIdVideoColourBar, kIdVideoMenu, kIdVideoFlowers, kIdPopOut, kIdVideoToggle, kIdSoundToggle,
                        kIdSnapshot})
        host_.Find(int(id))->Show(held);
    host_.Find(kIdClosePrivate)->Show(held && logic_.Role() == kVideoPrivate);
    host_.Find(kIdTakeThisMic)->Show(!held && logic_.Role() == kVideoPublic);
    host_.Find(kIdPopOut)->SetOn(logic_.PopupState() == kPoppedOut);
    host_.Find(kIdVideoToggle)->SetOn(logic_.VideoShown());
    host_.Find(kIdSoundToggle)->SetOn(logic_.SoundOn());
    for (unsigned id : {kIdPopOut, kIdVideoToggle, kIdSoundToggle, kIdSnapshot, kIdClosePrivate})
        host_.Find(int(id))->SetToolTip(logic_.ToolTip(id));
    // An empty window paints the "no picture" image itself, under its "上此麦".
    pane_->SetCameraOff(held && logic_.CameraOff());
    // The pane shows only while a held picture is embedded; in every other case paintEvent draws
    // that area itself.
    pane_->setVisible(held && logic_.PopupState() == kEmbedded);
    // Only a private window hides itself; a public one stays as its parent shows it.
    if (logic_.Role() == kVideoPrivate) setVisible(held && logic_.Visible());
    update();
}

void UserVideoView::ScreenPosition(int& x, int& y) const {
    const QPoint at = mapToGlobal(QPoint(0, 0));
    x = at.x();
    y = at.y();
}

// Returns the chosen item's index in items, or -1 when the menu is dismissed.
int UserVideoView::PopupMenu(const std::vector<VideoMenuItem>& items) {
    QMenu menu(this);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = menu.addAction(QString::fromUtf16(items[i].text));
        action->setEnabled(items[i].enabled);
        action->setData(int(i));
        // Separators follow the second and fifth items, so the logic's eight items fall into
        // groups of two, three and three.
        if (i == 1 || i == 4) menu.addSeparator();
    }
    const QAction* chosen = menu.exec(mapToGlobal(Place(int(30000 + kIdVideoMenu)).bottomLeft()));
    return chosen ? chosen->data().toInt() : -1;
}

void UserVideoView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    const QRect all = rect();
    // The order matters: background, title, picture area, toolbar, meter, buttons and border, each
    // covering the one before.
    p.fillRect(all, QColor(0x1C, 0x24, 0x33));
    DrawTitle(p);
    const QRect picture = Place(33705);
    // An empty window draws its image here. A held window whose pane is hidden, popped out or with
    // video off, gets a text instead. An embedded one leaves the area to the pane child.
    if (logic_.WindowKind() == kVideoEmpty) {
        if (const CResImg* none = skin.images.ById(3156)) DrawResImg(p, *none, picture);
    } else if (logic_.PopupState() != kEmbedded) {
        DrawHiddenVideo(p, picture);
    }
    // Toolbar strip along the bottom, the meter at its right.
    const QRect toolbar(1, height() - kToolbarHeight, width() - 2, kToolbarHeight - 1);
    QLinearGradient g(0, toolbar.top(), 0, toolbar.bottom());
    g.setColorAt(0, QColor(0x2A, 0x34, 0x47));
    g.setColorAt(1, QColor(0x20, 0x28, 0x38));
    p.fillRect(toolbar, g);
    if (logic_.WindowKind() != kVideoEmpty) DrawSpectrumBars(p, Place(33706), logic_.Bars());
    host_.Draw(p);
    p.setPen(SkinColour(skin, 3));
    p.drawRect(all.adjusted(0, 0, -1, -1));
}

void UserVideoView::DrawTitle(QPainter& p) {
    const SkinResources& skin = host_.skin();
    const QRect bar(0, 0, width(), kTitleHeight);
    if (const CResImg* title = skin.images.ById(3157)) DrawThreeSliceStretch(p, *title, bar, 4, 4);
    if (logic_.WindowKind() == kVideoEmpty) return;
    // Microphone and camera off: the user list's marks after the name.
    const QRect name = Place(33700);
    const int textWidth = QFontMetrics(UiFont(12, true)).horizontalAdvance(QString::fromStdU16String(logic_.NameText()));
    int x = name.left() + textWidth + 5;
    for (const auto& [off, image] : {std::pair{logic_.MicMuted(), 3506}, std::pair{logic_.CameraOff(), 3508}}) {
        const CResImg* mark = off ? skin.images.ById(image) : nullptr;
        // A mark that would pass the name area's right edge is skipped without advancing x. For
        // example, with a name area from 30 to 200 and text 140 wide, the mic mark spans 175 to
        // 191. The camera mark at 193 would end at 209, so it is dropped.
        if (!mark || x + 16 > name.right()) continue;
        DrawResImg(p, *mark, QRect(x, bar.center().y() - 7, 16, 16));
        x += 18;
    }
}

void UserVideoView::DrawHiddenVideo(QPainter& p, const QRect& r) const {
    p.fillRect(r, QColor(0x16, 0x1D, 0x2A));
    p.setPen(QColor(0x9A, 0xA8, 0xBA));
    p.setFont(UiFont(13));
    p.drawText(r, Qt::AlignCenter,
               logic_.PopupState() == kPoppedOut ? QStringLiteral("视频已弹出") : QStringLiteral("视频已关闭"));
}

void UserVideoView::mouseMoveEvent(QMouseEvent* e) {
    if (logic_.Role() == kVideoPrivate && drag_.Move(*this, e)) return;
    if (host_.MouseMove(e->pos())) update();
}

void UserVideoView::mousePressEvent(QMouseEvent* e) {
    // Buttons get the press first; only a press on empty space starts a drag, and only on a
    // private window.
    if (host_.Press(e->pos())) {
        update();
        return;
    }
    if (logic_.Role() == kVideoPrivate) drag_.Press(*this, e);
}

void UserVideoView::mouseReleaseEvent(QMouseEvent* e) {
    drag_.Release();
    if (host_.Release(e->pos())) update();
}

void UserVideoView::mouseDoubleClickEvent(QMouseEvent* e) {
    // A left double click on the picture or background, not on a button, goes to the logic, which
    // selects the shown user.
    if (e->button() == Qt::LeftButton && !host_.Hit(e->pos())) loop_.Send(logic_.Window(), UM_VIDEO_DOUBLE_CLICK, 0, 0);
}

void UserVideoView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

}  // namespace zv
