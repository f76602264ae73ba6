/*
 * A player that draws pictures into a pane it creates inside the given window. Connect makes the
 * pane, the position and show calls act on it, DeliverData hands pictures to it, and UninitDevice
 * deletes it.
 */
#include "media/video/views/gdi_video_player.h"

#include "media/video/frame_block.h"

namespace zv {

GdiVideoPlayer::~GdiVideoPlayer() { UninitDevice(); }

bool GdiVideoPlayer::Connect(QWidget* window, int width, int height, int colourType) {
    // Only colour type 0 and sides from 1 to kMaxPictureSide are accepted.
    if (!window || colourType != 0 || width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide)
        return false;
    // A repeated Connect drops the earlier pane first.
    UninitDevice();
    pane_ = new CWndGdiVideo(nullptr, window);
    width_ = width;
    height_ = height;
    return true;
}

void GdiVideoPlayer::SetVideoWindowPosition(int x, int y, int width, int height) {
    if (pane_) pane_->setGeometry(x, y, width, height);
}

void GdiVideoPlayer::ShowVideoPic(bool show) {
    if (pane_) pane_->setVisible(show);
}

void GdiVideoPlayer::ShowVideoWindow(bool show) {
    if (pane_ && pane_->window()) pane_->window()->setVisible(show);
}

void GdiVideoPlayer::DeliverData(const std::uint8_t* bytes, int count) {
    // The pane is only released on the GUI thread while no delivery runs (the pop-up's lock).
    if (pane_ && PictureBytes(bytes, count, width_, height_) != 0) pane_->SetPicture(bytes, width_, height_);
}

void GdiVideoPlayer::StopVideoPlay() {
    if (pane_) pane_->hide();
}

void GdiVideoPlayer::UninitDevice() {
    // A QPointer turns null if Qt has already deleted the pane with its window, and deleting null
    // does nothing.
    delete pane_.data();
    pane_ = nullptr;
}

}  // namespace zv
