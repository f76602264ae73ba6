/*
 * Shows a WndHeadUploader's state and feeds it the mouse. The window object holds the picture,
 * selection, progress and visibility, and calls onChanged when they change; this view re-reads
 * them in Refresh and PaintContent. Presses outside the skinned buttons go to the window first so
 * it can start a selection, and anything it declines falls back to the dialog's caption dragging.
 */
#include "lobby/views/head_uploader_view.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "net/wnd_head_uploader.h"

namespace zv {
namespace {

enum : unsigned { kUpload = 1, kCancel = 2, kClose = 3 };
constexpr int kProgressHeight = 8;

}  // namespace

HeadUploaderView::HeadUploaderView(WndHeadUploader& window, MessageLoop& loop, const SkinResources& skin,
                                   QWidget* owner)
    : SkinDialog(owner, loop, skin, [this](unsigned id) {
          if (id == kUpload) window_.Upload();
          else window_.Hide();
      }, QSize(240, 240), QStringLiteral("上传头像"), 44),
      window_(window) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    host().AddOkButton(kUpload, {}, u"上 传");
    host().AddCancelButton(kCancel, {}, u"取 消");
    host().AddCloseButton(kClose, 240).SetToolTip(u"关闭");
    // Cleared again in the destructor so the window never calls into a destroyed view.
    window_.onChanged = [this] { Refresh(); };
}

HeadUploaderView::~HeadUploaderView() { window_.onChanged = nullptr; }

void HeadUploaderView::Place() {
    const QSize size = window_.State().size;
    setFixedSize(size);
    CutCorners(*this, 2);
    const int w = size.width(), h = size.height();
    // Buttons are anchored to the bottom-right corner and the close button to the top-right, so
    // they follow whatever size the state asks for.
    host().Find(kUpload)->SetRect({w - 164, h - 36, w - 88, h - 8});
    host().Find(kCancel)->SetRect({w - 82, h - 36, w - 6, h - 8});
    host().Find(kClose)->SetRect({w - 30, 2, w, 28});
}

void HeadUploaderView::Refresh() {
    const HeadUploaderState& s = window_.State();
    // Size and position are redone only when the window is newly shown or the raises counter
    // moved, so a window the user dragged stays put on ordinary refreshes.
    if (s.visible && (!isVisible() || s.raises != raises_)) {
        Place();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    raises_ = s.raises;
    ShowDialog(s.visible);
}

void HeadUploaderView::PaintContent(QPainter& p) {
    const HeadUploaderState& s = window_.State();
    const QRect area = window_.pictureArea(s.size);
    p.fillRect(area, QColor(0xF3, 0xF6, 0xFB));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(s.shown, s.picture);
    // A selection one pixel wide or less counts as none and leaves the picture undimmed.
    if (s.selection.width() > 1) {
        // Dim what stays outside, frame what is kept.
        QRegion outside(s.shown);
        outside -= QRegion(s.selection);
        p.setClipRegion(outside);
        p.fillRect(s.shown, QColor(0, 0, 0, 110));
        p.setClipping(false);
        p.setPen(QPen(Qt::white, 1, Qt::DashLine));
        p.drawRect(s.selection.adjusted(0, 0, -1, -1));
    }
    if (s.progressVisible) {
        const QRect bar(area.left(), area.bottom() + 8, area.width(), kProgressHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE3, 0xEA, 0xF4));
        p.drawRoundedRect(bar, 4, 4);
        p.setBrush(QColor(0x2F, 0x7C, 0xF6));
        // The fill grows in proportion to progress: progress 30 of 120 on a 200-pixel area gives
        // 50 pixels.
        p.drawRoundedRect(QRect(bar.topLeft(), QSize(bar.width() * s.progress / s.progressMax, bar.height())), 4, 4);
    } else {
        p.setPen(SkinColour(host().skin(), 5));
        p.setFont(UiFont(12));
        p.drawText(QRect(area.left(), area.bottom() + 2, area.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("在图片上拖动鼠标，选择头像区域"));
    }
}

void HeadUploaderView::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    // Returns only when the window took the press; otherwise the base class may start a caption
    // drag.
    if (!host().Hit(at) && e->button() == Qt::LeftButton && window_.OnMouseDown(at)) return;
    SkinDialog::mousePressEvent(e);
}

void HeadUploaderView::mouseMoveEvent(QMouseEvent* e) {
    window_.OnMouseMove(e->position().toPoint());
    SkinDialog::mouseMoveEvent(e);
}

void HeadUploaderView::mouseReleaseEvent(QMouseEvent* e) {
    window_.OnMouseUp();
    SkinDialog::mouseReleaseEvent(e);
}

}  // namespace zv
