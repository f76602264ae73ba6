#pragma once
// The chat pane's web views: public and private chat and the broadcast view
// (CSmallSpeakerView) under its slide tip bar, each the engine of one of
// CWndChat's view hosts.
#include <QWidget>
#include <functional>

#include "chat/wnd_chat.h"
#include "lobby/views/html_view.h"

class QPushButton;

namespace zv {

// The slide tip bar (CSpeakerSlideTip) over the broadcast view: " 发送小喇叭"
// and the two-state auto-scroll switch "自动滚屏/禁止滚屏".
class CSmallSpeakerView final : public QWidget {
public:
    CSmallSpeakerView(CChatOutputView& host, QWidget* parent);
    HtmlView& view() { return *view_; }
    std::function<void()> onSendSpeaker;

    static constexpr int kTipBar = 26;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    CChatOutputView& host_;
    HtmlView* view_;
    QPushButton* send_;
    QPushButton* scroll_;
};

class ChatPaneViews {
public:
    ChatPaneViews(CWndChat& pane, QWidget* parent);
    ~ChatPaneViews();

    HtmlView& publicView() { return *public_; }
    HtmlView& privateView() { return *private_; }
    CSmallSpeakerView& speakerView() { return *speaker_; }

private:
    void ShowMenu(const std::u16string& link, QPoint at, HtmlView& view);

    CWndChat& pane_;
    HtmlView* public_;
    HtmlView* private_;
    CSmallSpeakerView* speaker_;
};

}  // namespace zv
