#pragma once
// Window-less controls drawn by their host window from skin images. The host
// keeps them in a list, passes its mouse messages on, and hears about clicks
// through UM_VIRBTN_CLICK (wParam: control number) and UM_VIRBTN_SLIDER
// (wParam: value, lParam: control number).
#include <array>
#include <string>

#include <QColor>
#include <QFont>
#include <QPainter>

#include "config/skin/layout_rect.h"
#include "config/skin/res_img.h"
#include "platform/window_runtime.h"

namespace zv {

constexpr unsigned UM_VIRBTN_CLICK = 3124;
constexpr unsigned UM_VIRBTN_SLIDER = 3125;

enum VirBtnStyle : unsigned {
    VBS_LABEL = 0x10000,
    VBS_PUSH = 0x20000,
    VBS_TWOSTATE = 0x40000,  // flips "on" on each click
    VBS_GROUP = 0x80000,     // a click only sets "on"
};

enum VirBtnState : unsigned {
    VBST_NORMAL = 0x1,
    VBST_HOVER = 0x2,
    VBST_PRESSED = 0x4,
    VBST_DISABLED = 0x8,
    VBST_ON = 0x10,
};

class IVirBtnBase {
public:
    virtual ~IVirBtnBase() = default;
    virtual int Id() const = 0;
    virtual const LayoutRect& Rect() const = 0;
    virtual void SetRect(const LayoutRect& rect) = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show(bool visible) = 0;
    // Mouse input in host coordinates; each returns true when the look changed.
    virtual bool OnMouseMove(int x, int y) = 0;
    virtual bool OnLButtonDown(int x, int y) = 0;
    virtual bool OnLButtonUp(int x, int y) = 0;
    virtual bool OnMouseLeave() = 0;
    virtual void Draw(QPainter& painter) const = 0;
};

// How a skin image covers the button's states: one picture per state, or one
// strip of equal slices (normal, hover, pressed, disabled, then the same four
// for "on").
struct VirBtnImage {
    const CResImg* image = nullptr;
    int slice = 0;
    int sliceCount = 1;
};

class CVirButton : public IVirBtnBase {
public:
    CVirButton(MessageLoop& loop, WindowId host, int id, unsigned style);

    int Id() const override { return id_; }
    const LayoutRect& Rect() const override { return rect_; }
    void SetRect(const LayoutRect& rect) override { rect_ = rect; }
    bool IsVisible() const override { return visible_; }
    void Show(bool visible) override { visible_ = visible; }
    bool OnMouseMove(int x, int y) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnMouseLeave() override;
    void Draw(QPainter& painter) const override;

    unsigned Style() const { return style_; }
    // VBST_* bits: one of normal/hover/pressed/disabled, plus VBST_ON.
    unsigned State() const { return state_; }
    // Sets the state outright (indicators that show a level, for example).
    void SetState(unsigned state) { state_ = state; }
    bool IsOn() const { return (state_ & VBST_ON) != 0; }
    void SetOn(bool on);
    bool IsEnabled() const { return (state_ & VBST_DISABLED) == 0; }
    void Enable(bool enabled);

    // A strip of `slices` equal slices: 4 (normal, hover, pressed, disabled) or 8 (and the "on" four).
    void SetStripImage(const CResImg* image, int slices);
    // One picture for one state (VBST_NORMAL..VBST_DISABLED, optionally | VBST_ON).
    void SetStateImage(unsigned state, const CResImg* image);
    // Check-box look: the picture at its own size on the left, the text after it.
    void SetImageAtLeft(bool atLeft) { imageAtLeft_ = atLeft; }

    void SetText(std::u16string text) { text_ = std::move(text); }
    const std::u16string& Text() const { return text_; }
    void SetFont(const QFont& font) { font_ = font; }
    void SetTextColours(QColor normal, QColor hover, QColor disabled);
    void SetTextAlignment(int qtAlignment) { alignment_ = qtAlignment; }
    void SetToolTip(std::u16string tip) { toolTip_ = std::move(tip); }
    const std::u16string& ToolTip() const { return toolTip_; }

private:
    static int StateIndex(unsigned state);  // 0..7: the slot of a state's picture
    void SetBase(unsigned base);
    void Click();

    MessageLoop& loop_;
    WindowId host_;
    int id_;
    unsigned style_;
    unsigned state_ = VBST_NORMAL;
    bool visible_ = true;
    bool captured_ = false;  // pressed inside, waiting for the release
    LayoutRect rect_;
    std::array<VirBtnImage, 8> images_{};
    bool imageAtLeft_ = false;
    std::u16string text_;
    std::u16string toolTip_;
    QFont font_;
    QColor textNormal_{Qt::black}, textHover_{Qt::black}, textDisabled_{Qt::gray};
    int alignment_ = Qt::AlignCenter;
};

// Draws one state picture of a control into `dst`.
void DrawVirBtnImage(QPainter& painter, const VirBtnImage& image, const QRect& dst);

}  // namespace zv
