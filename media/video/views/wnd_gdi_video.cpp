/*
 * Keeps the newest picture under a mutex so that any thread can hand frames in while paintEvent
 * reads them on the GUI thread. A queued call guarded by an atomic flag folds bursts of frames
 * into one pending repaint.
 */
#include "media/video/views/wnd_gdi_video.h"

#include <QPainter>
#include <cstring>

#include "config/skin/skin_draw.h"
#include "config/skin/skin_resources.h"

namespace zv {

CWndGdiVideo::CWndGdiVideo(const SkinResources* skin, QWidget* parent) : QWidget(parent), skin_(skin) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CWndGdiVideo::SetPicture(const std::uint8_t* rgb, int width, int height) {
    {
        std::lock_guard guard(lock_);
        // The image is reallocated only when the size changes; for example, each 320×240 frame
        // copies 240 rows of 960 bytes into the same buffer.
        if (image_.width() != width || image_.height() != height) image_ = QImage(width, height, QImage::Format_RGB888);
        // Zero or negative sizes give a null image: nothing is copied and no repaint is requested.
        if (image_.isNull()) return;
        const std::size_t row = std::size_t(width) * 3;
        for (int y = 0; y < height; ++y) std::memcpy(image_.scanLine(y), rgb + row * std::size_t(y), row);
    }
    RequestRepaint();
}

void CWndGdiVideo::ResetPicture() {
    {
        std::lock_guard guard(lock_);
        image_ = QImage();
    }
    RequestRepaint();
}

void CWndGdiVideo::SetCameraOff(bool off) {
    if (off == cameraOff_) return;
    cameraOff_ = off;
    update();
}

bool CWndGdiVideo::HasPicture() const { return !Picture().isNull(); }

QImage CWndGdiVideo::Picture() const {
    std::lock_guard guard(lock_);
    return image_.copy();
}

void CWndGdiVideo::RequestRepaint() {
    // One repaint queued at a time, however fast pictures come.
    if (repaintPending_.exchange(true)) return;
    QMetaObject::invokeMethod(this, [this] {
        // The flag is cleared before update, so a frame arriving after this point queues a fresh
        // repaint.
        repaintPending_ = false;
        update();
    }, Qt::QueuedConnection);
}

void CWndGdiVideo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    std::lock_guard guard(lock_);
    if (!image_.isNull() && !cameraOff_) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect(), image_);
        return;
    }
    p.fillRect(rect(), QColor(0x1E, 0x26, 0x33));
    if (const CResImg* card = skin_ ? skin_->images.ById(cameraOff_ ? 3158 : 3156) : nullptr)
        DrawResImg(p, *card, rect());
}

}  // namespace zv
