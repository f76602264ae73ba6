#pragma once
// The head-picture upload window on screen: the picture with the square
// selection, the progress bar under it, and the upload button.
#include "lobby/views/skin_dialog.h"

namespace zv {

class WndHeadUploader;

class HeadUploaderView final : public SkinDialog {
public:
    HeadUploaderView(WndHeadUploader& window, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~HeadUploaderView() override;
    void Refresh();

protected:
    void PaintContent(QPainter& p) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void Place();
    WndHeadUploader& window_;
    unsigned raises_ = 0;
};

}  // namespace zv
