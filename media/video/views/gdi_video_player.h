#pragma once
// The pop-ups' renderer: shows the pictures handed over in a picture pane
// placed in the pop-up window, through the player interface the pop-up
// drives.
#include <QPointer>

#include "media/video/views/wnd_gdi_video.h"
#include "outside/avmodule/cam_helpers.h"

namespace zv {

class GdiVideoPlayer final : public av::IVideoDataPlayerHelper {
public:
    ~GdiVideoPlayer() override;

    bool Connect(QWidget* window, int width, int height, int colourType) override;
    void SetVideoWindowPosition(int x, int y, int width, int height) override;
    void StartVideoPlay() override {}
    void ShowVideoPic(bool show) override;
    void ShowVideoWindow(bool show) override;
    // Any thread.
    void DeliverData(const std::uint8_t* bytes, int count) override;
    void StopVideoPlay() override;
    void UninitDevice() override;

private:
    QPointer<CWndGdiVideo> pane_;
    int width_ = 0, height_ = 0;
};

}  // namespace zv
