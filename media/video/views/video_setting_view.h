#pragma once
// The camera page on screen, placed into the personal-settings window: the
// camera list, "刷新", "预览", "作为头像" and the 176 x 144 preview.
#include <QWidget>

#include "media/video/wnd_video_setting.h"

class QComboBox;
class QLabel;

namespace zv {

class VideoSettingView final : public QWidget, public IVideoSettingView {
public:
    VideoSettingView(CWndVideoSetting& logic, MessageLoop& loop, QWidget* parent = nullptr);
    ~VideoSettingView() override;

    void Refresh() override;
    void PreviewChanged() override;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Button(const QString& text, unsigned id);

    CWndVideoSetting& logic_;
    MessageLoop& loop_;
    QComboBox* cameras_;
    QLabel* preview_;
    QLabel* empty_;
    bool refreshing_ = false;
};

}  // namespace zv
