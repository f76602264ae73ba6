#pragma once
// CWndGdiVideo: the picture pane of a video window. It keeps the newest
// picture and paints it scaled to its area, or the skin's "no picture" image
// when there is none, or its "camera off" image while the user sends no
// pictures. Pictures may come from any thread; painting stays on the GUI thread.
#include <QImage>
#include <QWidget>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace zv {

struct SkinResources;

class CWndGdiVideo final : public QWidget {
public:
    CWndGdiVideo(const SkinResources* skin, QWidget* parent);

    // A packed RGB picture, rows top down. Any thread.
    void SetPicture(const std::uint8_t* rgb, int width, int height);
    void ResetPicture();
    // The shown user's camera is off: his last picture would only freeze.
    void SetCameraOff(bool off);
    bool HasPicture() const;
    // A copy of the picture shown (null when none).
    QImage Picture() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void RequestRepaint();

    const SkinResources* skin_;
    mutable std::mutex lock_;  // image_
    QImage image_;
    std::atomic<bool> repaintPending_{false};
    bool cameraOff_ = false;
};

}  // namespace zv
