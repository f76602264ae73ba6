#pragma once
// The media bar on screen: the own head picture and nickname (renamed in an
// edit over the label), the microphone and speaker buttons each with its
// volume slider, the audio-input and karaoke buttons, room settings, the
// network-delay indicator and the small web page at the right end.
#include <QWidget>
#include <memory>

#include "app/views/skin_host.h"
#include "config/skin/vir_button_slider.h"
#include "media/audio/wnd_media_setting.h"

class QLineEdit;
class QMenu;

namespace zv {

class HtmlView;

class MediaSettingView final : public QWidget {
public:
    static constexpr int kHeight = 48;

    // Creates the bar's logic (mixers, inputs, latency monitor) with the view.
    MediaSettingView(CWndMediaSetting& bar, MessageLoop& loop, const SkinResources& skin, QWidget* parent);
    ~MediaSettingView() override;

    void Refresh();
    // Shows the audio-input menu at `globalPos`; nullptr when there is nothing to choose.
    QMenu* ShowInputMenu(QPoint globalPos);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    struct Layout {
        QRect head, name, latency, web;
    };
    void AddButtons();
    void Place();
    void OnClick(unsigned id);
    void FinishRename();
    void DrawHead(QPainter& p) const;
    void DrawName(QPainter& p) const;
    void DrawLatency(QPainter& p) const;
    CVirButtonSlider& Slider(unsigned id) const;

    CWndMediaSetting& bar_;
    SkinHost host_;
    std::unique_ptr<CVirButtonSlider> micSlider_, playSlider_;
    QLineEdit* rename_;
    HtmlView* web_;
    bool navigated_ = false;
    Layout layout_;
};

}  // namespace zv
