#pragma once
// What every skinned view shares: the skin, the window-less buttons it hosts
// (their clicks come back as UM_VIRBTN_CLICK to this host's window and go on
// to the view as a command id), and small drawing helpers.
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "config/skin/skin_resources.h"
#include "config/skin/vir_button.h"

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QWidget;

namespace zv {

QColor SkinColour(const SkinResources& skin, int key);
// The client's user-interface font at `pixelSize`, bold when asked.
QFont UiFont(int pixelSize, bool bold = false);
// Rounds off the window's corners by cutting `cut` pixels at each one.
void CutCorners(QWidget& widget, int cut);
// A skinned pop-up's frame: window background, blue caption bar of
// `captionHeight` with `title`, and optionally a bottom button bar.
void DrawDialogFrame(QPainter& painter, const SkinResources& skin, const QRect& rect, int captionHeight,
                     const QString& title, int bottomBarHeight = 0);
LayoutRect ToLayoutRect(const QRect& rect);

// Escape rejects a dialog, Enter accepts it.
enum class DialogKey { kNone, kAccept, kReject };
DialogKey DialogKeyOf(const QKeyEvent* e);

// Moves a frameless window while the user drags it by its caption.
class CaptionDrag {
public:
    // Starts on a left press within the top `captionHeight` pixels (anywhere when 0).
    void Press(QWidget& window, const QMouseEvent* e, int captionHeight = 0);
    // True while a drag moves the window.
    bool Move(QWidget& window, const QMouseEvent* e);
    void Release() { dragging_ = false; }

private:
    QPoint from_;
    bool dragging_ = false;
};

class SkinHost final : public QObject, public IWindowProc {
public:
    SkinHost(MessageLoop& loop, const SkinResources& skin, std::function<void(unsigned)> onClick);
    ~SkinHost() override;

    // The widget the buttons live on: their tooltips show there, and links
    // turn the cursor into a hand.
    void Attach(QWidget& widget);

    // A button whose rectangle comes from layout key `key` within `parent`.
    CVirButton& Add(int id, unsigned style, const LayoutRect& rect);
    CVirButton& AddFromLayout(int id, unsigned style, int key, const LayoutRect& parent);
    // A dialog's accepting button (picture 20005) and its rejecting one (20006).
    CVirButton& AddOkButton(int id, const LayoutRect& rect, const std::u16string& text = u"确定");
    CVirButton& AddCancelButton(int id, const LayoutRect& rect, const std::u16string& text = u"取消");
    // The caption's close button (picture 20015) at the top right of a window `windowWidth` wide.
    CVirButton& AddCloseButton(int id, int windowWidth);
    // A text link in the skin's link colours.
    CVirButton& AddLink(int id, const std::u16string& text, const LayoutRect& rect);
    // A strip picture of 4 or 8 slices by skin number; a missing picture draws nothing.
    void SetStrip(CVirButton& button, int imageId, int slices);
    CVirButton* Find(int id);

    void Draw(QPainter& painter) const;
    // Each returns true when something must be repainted.
    bool MouseMove(QPoint at);
    bool Press(QPoint at);
    bool Release(QPoint at);
    bool Leave();
    // True when a visible button lies under `at` (the window is not dragged there).
    bool Hit(QPoint at) const;

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;
    const SkinResources& skin() const { return skin_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CVirButton& AddDialogButton(int id, const LayoutRect& rect, const std::u16string& text, int imageId,
                                int textColour);
    // The visible button under `at`, if any.
    const CVirButton* At(QPoint at) const;

    MessageLoop& loop_;
    const SkinResources& skin_;
    std::function<void(unsigned)> onClick_;
    WindowId window_;
    std::vector<std::unique_ptr<CVirButton>> buttons_;
    std::set<int> links_;
};

}  // namespace zv
