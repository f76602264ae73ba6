#pragma once
// The siege window's view: a card over the room with a caption strip, a close
// button and the siege view, the HTML document the siege is written into
// (other users' names and words go in, so it is a written document).
#include <QWidget>
#include <string>

#include "lobby/html_wnd.h"

namespace zv {

class CWndSiegeGift;
class HtmlView;

class CSiegeGiftView final : public CHTMLWnd {
public:
    static constexpr int kControlId = 1090;
    explicit CSiegeGiftView(MessageLoop& loop) : CHTMLWnd(loop, kControlId) {}
    // Nothing in a siege leads anywhere.
    bool OnBeforeNavigate(const std::u16string&, const std::u16string&) override { return true; }

protected:
    std::string StartPage() override;
};

class SiegeGiftFrame final : public QWidget {
public:
    static constexpr int kCaptionHeight = 28;

    SiegeGiftFrame(CWndSiegeGift& siege, MessageLoop& loop, QWidget* parent);
    ~SiegeGiftFrame() override;

    // Centred in `area`, at most the card's own size.
    void Place(const QRect& area);
    CSiegeGiftView& host() { return host_; }
    HtmlView& view() { return *view_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    CWndSiegeGift& siege_;
    CSiegeGiftView host_;
    HtmlView* view_;
    QWidget* close_;
};

}  // namespace zv
