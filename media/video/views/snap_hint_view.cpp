/*
 * Draws the snapshot hint and turns its input into UM_VIRBTN_CLICK messages sent to CWndSnapHint's
 * window; a reject key is sent as the cancel button. The constructor registers the view with the
 * logic through SetView and the destructor unregisters it, so the logic only reaches a live view.
 * Mouse input goes to the button host first and to caption dragging otherwise.
 */
#include "media/video/views/snap_hint_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "config/skin/skin_draw.h"
#include "config/views/window_placement.h"

namespace zv {
namespace {

constexpr int kCaption = 30;
constexpr int kButtonBar = 46;

}  // namespace

SnapHintView::SnapHintView(CWndSnapHint& logic, MessageLoop& loop, const SkinResources& skin, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), logic_(logic), loop_(loop),
      host_(loop, skin, [this](unsigned id) { loop_.Send(logic_.Window(), UM_VIRBTN_CLICK, id, 0); }) {
    setWindowTitle(QString::fromUtf16(CWndSnapHint::kCaption));
    setFixedSize(CWndSnapHint::kWidth, CWndSnapHint::kHeight);
    host_.Attach(*this);
    host_.AddCloseButton(kIdSnapClose, width()).SetToolTip(u"关闭");
    // The buttons sit 9 pixels into the 46-pixel bar and are 28 pixels high, so with height h
    // their top is h - 37.
    const int y = height() - kButtonBar + 9;
    host_.AddCancelButton(kIdSnapFolder, {14, y, 104, y + 28}, u"照片目录");
    host_.AddOkButton(kIdSnapBrowse, {112, y, 198, y + 28}, u"浏 览");
    host_.AddCancelButton(kIdSnapCancel, {206, y, 286, y + 28}, u"取 消");
    logic_.SetView(this);
}

SnapHintView::~SnapHintView() { logic_.SetView(nullptr); }

void SnapHintView::ShowHint(bool visible) {
    if (!visible) {
        hide();
        return;
    }
    // The hint is centred only when it first appears; a hint already visible stays where the user
    // dragged it.
    if (!isVisible()) CentreOnOwner(*this, parentWidget());
    show();
    raise();
}

void SnapHintView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const SkinResources& skin = host_.skin();
    DrawDialogFrame(p, skin, rect(), kCaption, QString::fromUtf16(CWndSnapHint::kCaption), kButtonBar);
    // The body is the band between the caption and the button bar.
    const QRect body(0, kCaption, width(), height() - kCaption - kButtonBar);
    // A green tick in a circle, then the text.
    const QPointF tick(34, body.center().y());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0xB8, 0x72));
    p.drawEllipse(tick, 13, 13);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({tick + QPointF(-6, 0), tick + QPointF(-1.5, 4.5), tick + QPointF(6.5, -4.5)}));
    p.restore();
    p.setPen(SkinColour(skin, 4));
    p.setFont(UiFont(13));
    p.drawText(body.adjusted(58, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf16(CWndSnapHint::kText));
    host_.Draw(p);
}

void SnapHintView::mouseMoveEvent(QMouseEvent* e) {
    // While the window is being dragged, the buttons get no hover.
    if (drag_.Move(*this, e)) return;
    if (host_.MouseMove(e->pos())) update();
}

void SnapHintView::mousePressEvent(QMouseEvent* e) {
    if (host_.Press(e->pos())) {
        update();
        return;
    }
    // Dragging starts only from the top kCaption pixels, and only when the press missed every
    // button.
    drag_.Press(*this, e, kCaption);
}

void SnapHintView::mouseReleaseEvent(QMouseEvent* e) {
    // The drag ends first, so a release over a button still reaches it.
    drag_.Release();
    if (host_.Release(e->pos())) update();
}

void SnapHintView::leaveEvent(QEvent*) {
    if (host_.Leave()) update();
}

void SnapHintView::keyPressEvent(QKeyEvent* e) {
    // The reject key acts exactly like the cancel button.
    if (DialogKeyOf(e) == DialogKey::kReject) loop_.Send(logic_.Window(), UM_VIRBTN_CLICK, kIdSnapCancel, 0);
    else QWidget::keyPressEvent(e);
}

}  // namespace zv
