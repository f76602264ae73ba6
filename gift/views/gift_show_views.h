#pragma once
// What the room shows of the gifts beside the chat: the track (a marquee of
// the latest big gifts) in the private view's header, the gift scroll's
// current line in the public view's header, and the large-gift view, a banner
// over the foot of the video pane while there are big gifts to show, with the
// siege window over the video pane while a siege is up. The HTML views are
// written documents: other users' names and words go in.
#include <QRect>
#include <QString>
#include <memory>
#include <string>

#include "lobby/html_wnd.h"

class QLabel;
class QWidget;

namespace zv {

class CGiftDisplay;
class HtmlView;
class SiegeGiftFrame;

class GiftShowViews {
public:
    GiftShowViews(CGiftDisplay& display, MessageLoop& loop, QWidget* parent);
    ~GiftShowViews();

    // The rooms for the scroll line, the track and the large-gift view; the
    // siege window stands in the middle of `siegeArea`.
    void Place(const QRect& scroll, const QRect& track, const QRect& large, const QRect& siegeArea);
    void Refresh();

    HtmlView& track() { return *trackView_; }
    HtmlView& large() { return *largeView_; }
    QLabel& scroll() { return *scroll_; }
    SiegeGiftFrame& siege() { return *siege_; }

private:
    static void Show(CHTMLWnd& host, const std::u16string& html, std::u16string& shown, int pictureHeight,
                     const QString& bodyStyle);

    CGiftDisplay& display_;
    CHTMLWnd trackHost_, largeHost_;
    HtmlView* trackView_;
    HtmlView* largeView_;
    QLabel* scroll_;
    SiegeGiftFrame* siege_;
    std::u16string trackShown_, largeShown_, siegeShown_;
    bool retryQueued_ = false;
};

}  // namespace zv
