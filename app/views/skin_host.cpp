#include "app/views/skin_host.h"

#include <QPainter>
#include <QPolygon>
#include <QRegion>
#include <QWidget>

#include "config/skin/skin_draw.h"

namespace zv {

QColor SkinColour(const SkinResources& skin, int key) {
    const std::uint32_t bgr = skin.colours.Colour(key);
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QFont UiFont(int pixelSize, bool bold) {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

void CutCorners(QWidget& widget, int cut) {
    const int w = widget.width(), h = widget.height();
    widget.setMask(QRegion(QPolygon({QPoint(cut, 0), QPoint(w - cut, 0), QPoint(w, cut), QPoint(w, h - cut),
                                     QPoint(w - cut, h), QPoint(cut, h), QPoint(0, h - cut), QPoint(0, cut)})));
}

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

LayoutRect ToLayoutRect(const QRect& rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

SkinHost::SkinHost(MessageLoop& loop, const SkinResources& skin, std::function<void(unsigned)> onClick)
    : loop_(loop), skin_(skin), onClick_(std::move(onClick)), window_(loop.CreateWindow(*this)) {}

SkinHost::~SkinHost() { loop_.DestroyWindow(window_); }

CVirButton& SkinHost::Add(int id, unsigned style, const LayoutRect& rect) {
    auto button = std::make_unique<CVirButton>(loop_, window_, id, style);
    button->SetRect(rect);
    button->SetFont(UiFont(12));
    buttons_.push_back(std::move(button));
    return *buttons_.back();
}

CVirButton& SkinHost::AddFromLayout(int id, unsigned style, int key, const LayoutRect& parent) {
    LayoutRect rect{};
    skin_.layout.Resolve(key, 0, parent, rect);
    return Add(id, style, rect);
}

CVirButton& SkinHost::AddOkButton(int id, const LayoutRect& rect) {
    CVirButton& ok = Add(id, VBS_PUSH, rect);
    SetStrip(ok, 20005, 4);
    ok.SetText(u"确定");
    ok.SetTextColours(SkinColour(skin_, 17), SkinColour(skin_, 17), SkinColour(skin_, 13));
    return ok;
}

CVirButton& SkinHost::AddCloseButton(int id, int windowWidth) {
    CVirButton& close = Add(id, VBS_PUSH, {windowWidth - 32, 2, windowWidth - 2, 28});
    SetStrip(close, 20015, 4);
    return close;
}

void SkinHost::SetStrip(CVirButton& button, int imageId, int slices) {
    button.SetStripImage(skin_.images.ById(imageId), slices);
}

CVirButton* SkinHost::Find(int id) {
    for (auto& b : buttons_)
        if (b->Id() == id) return b.get();
    return nullptr;
}

void SkinHost::Draw(QPainter& painter) const {
    for (const auto& b : buttons_) b->Draw(painter);
}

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

bool SkinHost::Leave() {
    bool changed = false;
    for (auto& b : buttons_) changed |= b->OnMouseLeave();
    return changed;
}

bool SkinHost::Hit(QPoint at) const {
    for (const auto& b : buttons_)
        if (b->IsVisible() && b->Rect().Contains(at.x(), at.y())) return true;
    return false;
}

LResult SkinHost::OnMessage(unsigned msg, WParam wParam, LParam) {
    if (msg == UM_VIRBTN_CLICK && onClick_) onClick_(static_cast<unsigned>(wParam));
    return 0;
}

}  // namespace zv
