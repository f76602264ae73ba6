/*
 * Paints a pop-up from its logic's caption, state and bars, and sends its close button's click to
 * the logic's window as UM_VIRBTN_CLICK. It registers with the logic through SetView on
 * construction and removes itself on destruction. RendererWindow is the widget itself, so the
 * renderer draws inside it.
 */
#include "media/video/views/user_video_popup_view.h"

#include <QMouseEvent>
#include <QPainter>

#include "config/skin/skin_draw.h"
#include "media/video/views/spectrum_bars.h"

namespace zv {

UserVideoPopupView::UserVideoPopupView(CUserVideoPopupWnd& logic, MessageLoop& loop, const SkinResources& skin,
                                       QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logic_(logic),
      host_(loop, skin, [this, &loop](unsigned id) { loop.Send(logic_.Window(), UM_VIRBTN_CLICK, id, 0); }) {
    setFixedSize(CUserVideoPopupWnd::kWidth, CUserVideoPopupWnd::kHeight);
    host_.Attach(*this);
    // The close button sits at the right end of the 24-pixel caption: 24x22 pixels starting at
    // width - 26.
    CVirButton& close = host_.Add(CUserVideoPopupWnd::kIdClose, VBS_PUSH, {width() - 26, 1, width() - 2, 23});
    host_.SetStrip(close, 20015, 4);
    close.SetToolTip(u"还原");
    logic_.SetView(this);
}

UserVideoPopupView::~UserVideoPopupView() { logic_.SetView(nullptr); }

void UserVideoPopupView::ShowPopup(bool visible, int x, int y) {
    if (!visible) {
        hide();
        return;
    }
    move(x, y);
    show();
    raise();
}

void UserVideoPopupView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    // kInsetY is both the caption's height and the bottom strip's height.
    const int inset = CUserVideoPopupWnd::kInsetY;
    p.fillRect(rect(), QColor(0x1C, 0x24, 0x33));
    const QRect caption(0, 0, width(), inset);
    if (const CResImg* bar = skin.images.ById(20001)) DrawThreeSliceStretch(p, *bar, caption, 8, 8);
    p.setPen(SkinColour(skin, 16));
    p.setFont(UiFont(12, true));
    p.drawText(caption.adjusted(10, 0, -32, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdU16String(logic_.Caption()));
    const QRect picture(CUserVideoPopupWnd::kInsetX, inset, width() - 2 * CUserVideoPopupWnd::kInsetX,
                        height() - 2 * inset);
    // A placeholder image fills the picture area until the renderer plays; once it plays, nothing
    // is painted there and the area is left to the renderer.
    if (logic_.State() != kPopupPlaying) {
        if (const CResImg* none = skin.images.ById(3156)) DrawResImg(p, *none, picture);
    }
    // The bars sit at the right end of the bottom strip, 80 wide and 4 pixels in from each edge of
    // the 24-pixel strip, so 16 high.
    DrawSpectrumBars(p, QRect(width() - 86, height() - inset + 4, 80, inset - 8), logic_.Bars());
    host_.Draw(p);
    p.setPen(SkinColour(skin, 3));
    // The border is drawn last, over the buttons; the -1 adjustment keeps the pen inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void UserVideoPopupView::mouseMoveEvent(QMouseEvent* e) {
    if (drag_.Move(*this, e)) return;
    if (host_.MouseMove(e->pos())) update();
}

void UserVideoPopupView::mousePressEvent(QMouseEvent* e) {
    if (host_.Press(e->pos())) {
        update();
        return;
    }
    drag_.Press(*this, e);
}

void UserVideoPopupView::mouseReleaseEvent(QMouseEvent* e) {
    drag_.Release();
    if (host_.Release(e->pos())) update();
}

void UserVideoPopupView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

}  // namespace zv
