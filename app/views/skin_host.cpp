/*
 * Holds the drawing helpers shared by skinned views, and `SkinHost`, which owns the window-less
 * `CVirButton`s of one view. The view forwards its mouse events to `MouseMove`, `Press`, `Release`
 * and `Leave`, repaints when they return true, and paints the buttons with `Draw`. The buttons are
 * created on the host's own message-loop window. Their click messages arrive at `OnMessage`, which
 * passes the id to the view's callback. `Attach` installs an event filter that supplies tooltips
 * and the hand cursor for links, since Qt sees no widgets for these buttons.
 */
#include "app/views/skin_host.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QToolTip>
#include <QWidget>

#include "config/skin/skin_draw.h"

namespace zv {

// Skin colours are stored blue-green-red, from high byte to low: 0x00FF8000 gives red 0x00, green
// 0x80 and blue 0xFF.
QColor SkinColour(const SkinResources& skin, int key) {
    const std::uint32_t bgr = skin.colours.Colour(key);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Font families are listed in order of preference; Qt falls back along the list.
QFont UiFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Sets an octagonal mask from the current size, so it must run after the window's final size is
// set.
void CutCorners(QWidget& widget, int cut) {
    const int w = widget.width(), h = widget.height();
    widget.setMask(QRegion(QPolygon({QPoint(cut, 0), QPoint(w - cut, 0), QPoint(w, cut), QPoint(w, h - cut),
                                     QPoint(w - cut, h), QPoint(cut, h), QPoint(0, h - cut), QPoint(0, cut)})));
}

// The white fill comes first, so a missing background picture still leaves a plain background. The
// title leaves 40 pixels at the right for the close button. The bottom bar is inset 1 pixel so the
// border drawn last stays visible.
void DrawDialogFrame(QPainter& painter, const SkinResources& skin, const QRect& rect, int captionHeight,
                     const QString& title, int bottomBarHeight) {
    painter.fillRect(rect, Qt::white);
    if (const CResImg* bg = skin.images.ById(20004)) DrawResImg(painter, *bg, rect);
    const QRect caption(rect.left(), rect.top(), rect.width(), captionHeight);
    if (const CResImg* bar = skin.images.ById(20001)) DrawThreeSliceStretch(painter, *bar, caption, 8, 8);
    painter.setPen(SkinColour(skin, 16));
    painter.setFont(UiFont(13, true));
    painter.drawText(caption.adjusted(12, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (bottomBarHeight > 0) {
        const QRect bottom(rect.left() + 1, rect.bottom() - bottomBarHeight, rect.width() - 2, bottomBarHeight);
        if (const CResImg* bar = skin.images.ById(20002)) DrawThreeSliceStretch(painter, *bar, bottom, 4, 4);
    }
    painter.setPen(SkinColour(skin, 3));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
}

// Converts to exclusive right and bottom edges: `QRect(10, 10, 5, 5)` gives {10, 10, 15, 15},
// whereas `QRect::right()` would give 14.
LayoutRect ToLayoutRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Both the main Return key and the keypad's Enter accept.
DialogKey DialogKeyOf(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Escape: return DialogKey::kReject;
        case Qt::Key_Return:
        case Qt::Key_Enter: return DialogKey::kAccept;
        default: return DialogKey::kNone;
    }
}

// Stores the cursor's offset from the frame's top-left corner; `Move` keeps that offset so the
// grabbed point stays under the cursor.
void CaptionDrag::Press(QWidget& window, const QMouseEvent* e, int captionHeight) {
    if (e->button() != Qt::LeftButton || (captionHeight > 0 && e->position().y() >= captionHeight)) return;
    dragging_ = true;
    from_ = e->globalPosition().toPoint() - window.frameGeometry().topLeft();
}

// Returns false when no drag is running, so the caller passes the move on to the buttons for
// hover.
bool CaptionDrag::Move(QWidget& window, const QMouseEvent* e) {
    if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return false;
    window.move(e->globalPosition().toPoint() - from_);
    return true;
}

// Creates a window in the loop with this host as its handler; the buttons post their clicks to it,
// and the destructor destroys it.
SkinHost::SkinHost(MessageLoop& loop, const SkinResources& skin, std::function<void(unsigned)> onClick)
    : loop_(loop), skin_(skin), onClick_(std::move(onClick)), window_(loop.CreateWindow(*this)) {}

SkinHost::~SkinHost() { loop_.DestroyWindow(window_); }

void SkinHost::Attach(QWidget& widget) {
    widget.setMouseTracking(true);
    widget.installEventFilter(this);
}

// Tooltip events are always consumed, and a stale tip is hidden where no button has one. Mouse
// moves are passed on (the filter returns false); the cursor is only changed when link hover
// differs from the current shape.
bool SkinHost::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::ToolTip) {
        // Window-less buttons are no widgets: Qt cannot find their tooltips.
        const auto* help = static_cast<QHelpEvent*>(event);
        const CVirButton* b = At(help->pos());
        if (b && !b->ToolTip().empty()) {
            QToolTip::showText(help->globalPos(), QString::fromStdU16String(b->ToolTip()), widget);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const CVirButton* b = At(static_cast<QMouseEvent*>(event)->position().toPoint());
        const bool link = b && b->IsEnabled() && links_.contains(b->Id());
        if (link != (widget->cursor().shape() == Qt::PointingHandCursor))
            link ? widget->setCursor(Qt::PointingHandCursor) : widget->unsetCursor();
    }
    return false;
}

// Buttons are searched in insertion order, so where visible buttons overlap, the first one added
// wins.
const CVirButton* SkinHost::At(QPoint at) const {
    for (const auto& b : buttons_)
        if (b->IsVisible() && b->Rect().Contains(at.x(), at.y())) return b.get();
    return nullptr;
}

// Each button is owned by a `unique_ptr`, so the returned reference stays valid when `buttons_`
// grows. Every button starts with the 12-pixel font.
CVirButton& SkinHost::Add(int id, unsigned style, const LayoutRect& rect) {
    auto button = std::make_unique<CVirButton>(loop_, window_, id, style);
    button->SetRect(rect);
    button->SetFont(UiFont(12));
    buttons_.push_back(std::move(button));
    return *buttons_.back();
}

// The rectangle starts empty and is filled from the skin layout for `key` within `parent`.
CVirButton& SkinHost::AddFromLayout(int id, unsigned style, int key, const LayoutRect& parent) {
    LayoutRect rect{};
    skin_.layout.Resolve(key, 0, parent, rect);
    return Add(id, style, rect);
}

CVirButton& SkinHost::AddOkButton(int id, const LayoutRect& rect, const std::u16string& text) {
    return AddDialogButton(id, rect, text, 20005, 17);
}

CVirButton& SkinHost::AddCancelButton(int id, const LayoutRect& rect, const std::u16string& text) {
    return AddDialogButton(id, rect, text, 20006, 18);
}

// The chosen skin colour is used for the first two text colours, and skin colour 13 for the third.
CVirButton& SkinHost::AddDialogButton(int id, const LayoutRect& rect, const std::u16string& text, int imageId,
                                      int textColour) {
    CVirButton& button = Add(id, VBS_PUSH, rect);
    SetStrip(button, imageId, 4);
    button.SetText(text);
    button.SetTextColours(SkinColour(skin_, textColour), SkinColour(skin_, textColour), SkinColour(skin_, 13));
    return button;
}

// A 30x26 button, 2 pixels in from the top and right: for a width of 300 it spans {268, 2, 298,
// 28}.
CVirButton& SkinHost::AddCloseButton(int id, int windowWidth) {
    CVirButton& close = Add(id, VBS_PUSH, {windowWidth - 32, 2, windowWidth - 2, 28});
    SetStrip(close, 20015, 4);
    return close;
}

// Registering the id in `links_` makes the event filter show the hand cursor over it while it is
// enabled.
CVirButton& SkinHost::AddLink(int id, const std::u16string& text, const LayoutRect& rect) {
    CVirButton& link = Add(id, VBS_PUSH, rect);
    link.SetText(text);
    link.SetTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    link.SetTextColours(SkinColour(skin_, 6), SkinColour(skin_, 7), SkinColour(skin_, 13));
    links_.insert(id);
    return link;
}

void SkinHost::SetStrip(CVirButton& button, int imageId, int slices) {
    button.SetStripImage(skin_.images.ById(imageId), slices);
}

// Returns the first button with `id`, or null when none has it.
CVirButton* SkinHost::Find(int id) {
    for (auto& b : buttons_)
        if (b->Id() == id) return b.get();
    return nullptr;
}

void SkinHost::Draw(QPainter& painter) const {
    for (const auto& b : buttons_) b->Draw(painter);
}

// Every visible button gets the move, not just the one under the cursor, so a button the pointer
// has left can drop its hover state.
bool SkinHost::MouseMove(QPoint at) {
    bool changed = false;
    for (auto& b : buttons_)
        if (b->IsVisible()) changed |= b->OnMouseMove(at.x(), at.y());
    return changed;
}

bool SkinHost::Press(QPoint at) {
    bool changed = false;
    for (auto& b : buttons_)
        if (b->IsVisible()) changed |= b->OnLButtonDown(at.x(), at.y());
    return changed;
}

bool SkinHost::Release(QPoint at) {
    bool changed = false;
    for (auto& b : buttons_)
        if (b->IsVisible()) changed |= b->OnLButtonUp(at.x(), at.y());
    return changed;
}

// Unlike the other handlers, hidden buttons are told too.
bool SkinHost::Leave() {
    bool changed = false;
    for (auto& b : buttons_) changed |= b->OnMouseLeave();
    return changed;
}

bool SkinHost::Hit(QPoint at) const { return At(at) != nullptr; }

// Only click messages are handled, with `wParam` carrying the button id; every message returns 0.
LResult SkinHost::OnMessage(unsigned msg, WParam wParam, LParam) {
    if (msg == UM_VIRBTN_CLICK && onClick_) onClick_(static_cast<unsigned>(wParam));
    return 0;
}

}  // namespace zv
