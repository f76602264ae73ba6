#pragma once
// What the room shows of the gifts beside the chat: the track (a marquee of
// the latest big gifts) in the private view's header, the gift scroll's
// current line in the public view's header, and the large-gift view, a banner
// over the foot of the video pane while there are big gifts to show.
#include <QRect>
#include <QString>
#include <string>

class QLabel;
class QWidget;

namespace zv {

class CGiftDisplay;
class ChatWebView;

class GiftShowViews {
public:
    GiftShowViews(CGiftDisplay& display, const QString& folder, QWidget* parent);

    // The rooms for the scroll line, the track and the large-gift view.
    void Place(const QRect& scroll, const QRect& track, const QRect& large);
    void Refresh();

    ChatWebView& track() { return *track_; }
    ChatWebView& large() { return *large_; }
    QLabel& scroll() { return *scroll_; }

private:
    static void Show(ChatWebView& view, const std::u16string& html, std::u16string& shown, int pictureHeight,
                     const QString& bodyStyle);

    CGiftDisplay& display_;
    const QString folder_;
    ChatWebView* track_;
    ChatWebView* large_;
    QLabel* scroll_;
    std::u16string trackShown_, largeShown_;
};

}  // namespace zv
