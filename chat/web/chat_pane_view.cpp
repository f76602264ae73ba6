/*
 * Builds the chat pane's web views. Public and private chat are plain HtmlViews on CWndChat's view
 * hosts. The broadcast view sits under a painted tip bar that holds a send button and an
 * auto-scroll switch. ChatPaneViews routes right clicks from all three views to ShowMenu and calls
 * Create on each view's host in its constructor and Destroy in its destructor. ShowMenu offers
 * CWndChat's name menu for a user link and only a copy action elsewhere.
 */
#include "chat/web/chat_pane_view.h"

#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include "app/views/skin_host.h"

namespace zv {

CSmallSpeakerView::CSmallSpeakerView(CChatOutputView& host, QWidget* parent)
    : QWidget(parent), host_(host), view_(new HtmlView(host, this, HtmlContent::kWritten)) {
    setFont(UiFont(12));
    send_ = new QPushButton(QStringLiteral(" 发送小喇叭"), this);
    send_->setToolTip(QStringLiteral("发送小喇叭"));
    scroll_ = new QPushButton(QStringLiteral("禁止滚屏"), this);
    scroll_->setCheckable(true);
    scroll_->setToolTip(QStringLiteral("自动滚屏/禁止滚屏"));
    const QString style = QStringLiteral(
        "QPushButton{border:1px solid #F6D2A4;border-radius:3px;background:#FFFFFF;color:#C25E00;padding:0 6px}"
        "QPushButton:hover{border-color:#FF7A2F}QPushButton:checked{background:#FFE7C7}");
    send_->setStyleSheet(style);
    scroll_->setStyleSheet(style);
    connect(send_, &QPushButton::clicked, this, [this] {
        if (onSendSpeaker) onSendSpeaker();
    });
    connect(scroll_, &QPushButton::toggled, this, [this](bool off) {
        // A checked button means scrolling is off. The host is toggled only when its state equals
        // `off`, meaning it disagrees with the button. For example, autoScroll true with the
        // button just checked gives off = true, so the host flips to false. The label then names
        // the state a further click returns to.
        if (host_.autoScroll() == off) host_.ToggleAutoScroll();
        scroll_->setText(off ? QStringLiteral("自动滚屏") : QStringLiteral("禁止滚屏"));
    });
}

void CSmallSpeakerView::resizeEvent(QResizeEvent*) {
    // Both buttons are 20 px high (kTipBar-6) and inset 3 px in the 26 px bar, and the web view
    // fills everything below the bar.
    send_->setGeometry(6, 3, 92, kTipBar - 6);
    scroll_->setGeometry(width() - 76, 3, 70, kTipBar - 6);
    view_->setGeometry(0, kTipBar, width(), height() - kTipBar);
}

void CSmallSpeakerView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient bar(0, 0, 0, kTipBar);
    bar.setColorAt(0, QColor(0xFF, 0xF6, 0xE8));
    bar.setColorAt(1, QColor(0xFF, 0xEC, 0xD2));
    p.fillRect(QRect(0, 0, width(), kTipBar), bar);
    p.setPen(QColor(0xF6, 0xD2, 0xA4));
    p.drawLine(0, kTipBar - 1, width(), kTipBar - 1);
    p.setPen(QColor(0xC2, 0x5E, 0x00));
    p.setFont(UiFont(12, true));
    // The title starts at 104, just right of the send button (which ends at 98), and its width
    // leaves room for the scroll switch on the right.
    p.drawText(QRect(104, 0, width() - 190, kTipBar), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("小喇叭广播"));
}

ChatPaneViews::ChatPaneViews(CWndChat& pane, QWidget* parent)
    : pane_(pane), public_(new HtmlView(pane.publicView(), parent, HtmlContent::kWritten)),
      private_(new HtmlView(pane.privateView(), parent, HtmlContent::kWritten)),
      speaker_(new CSmallSpeakerView(pane.broadcastView(), parent)) {
    for (HtmlView* view : {public_, private_, &speaker_->view()}) {
        view->onContextMenu = [this, view](const std::u16string& link, QPoint at) { ShowMenu(link, at, *view); };
        view->host().Create(view);
    }
}

ChatPaneViews::~ChatPaneViews() {
    // Destroy is called on the same three hosts that the constructor called Create on.
    for (HtmlView* view : {public_, private_, &speaker_->view()}) view->host().Destroy();
}

void ChatPaneViews::ShowMenu(const std::u16string& link, QPoint at, HtmlView& view) {
    QMenu menu(&view);
    menu.setFont(UiFont(12));
    // A link that names a user gets CWndChat's name menu. Items with command 0 become separators,
    // and the chosen command travels in the action data back to the pane together with that user.
    if (const auto user = CWndChat::NameOfLink(link)) {
        for (const ChatNameMenuItem& item : CWndChat::NameMenu()) {
            if (item.command == 0) {
                menu.addSeparator();
                continue;
            }
            menu.addAction(QString::fromStdU16String(std::u16string(item.caption)))->setData(item.command);
        }
        if (QAction* chosen = menu.exec(at)) pane_.OnNameCommand(chosen->data().toUInt(), *user);
        return;
    }
    // Any other spot offers only Copy, which runs the page's own copy action.
    menu.addAction(QStringLiteral("复制"), &view, [&view] { view.triggerPageAction(QWebEnginePage::Copy); });
    menu.exec(at);
}

}  // namespace zv
