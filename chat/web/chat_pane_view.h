#pragma once
// The chat pane's web views: public and private chat and the broadcast view
// (CSmallSpeakerView) under its slide tip bar, attached to CWndChat.
#include <QWidget>
#include <functional>

#include "chat/wnd_chat.h"

class QPushButton;

namespace zv {

class ChatWebView;

// The broadcast view with its tip bar: " 发送小喇叭" and the auto-scroll switch.
class CSmallSpeakerView final : public QWidget {
public:
    CSmallSpeakerView(const QString& programFolder, QWidget* parent);
    ChatWebView& view() { return *view_; }
    std::function<void()> onSendSpeaker;

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    ChatWebView* view_;
    QPushButton* send_;
    QPushButton* scroll_;
};

class ChatPaneViews {
public:
    ChatPaneViews(CWndChat& pane, const QString& programFolder, QWidget* parent);

    ChatWebView& publicView() { return *public_; }
    ChatWebView& privateView() { return *private_; }
    CSmallSpeakerView& speakerView() { return *speaker_; }

private:
    void Wire(ChatWebView& view);
    void ShowMenu(const std::u16string& link, QPoint at, ChatWebView& view);

    CWndChat& pane_;
    ChatWebView* public_;
    ChatWebView* private_;
    CSmallSpeakerView* speaker_;
};

}  // namespace zv
