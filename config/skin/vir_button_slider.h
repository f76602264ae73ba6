#pragma once
// A window-less horizontal slider: a track picture and a thumb picture. A
// click (or a drag) maps the pointer linearly onto the range and reports a
// changed value with UM_VIRBTN_SLIDER.
#include "config/skin/vir_button.h"

namespace zv {

class CVirButtonSlider final : public IVirBtnBase {
public:
    CVirButtonSlider(MessageLoop& loop, WindowId host, int id, int minValue, int maxValue);

    int Id() const override { return id_; }
    const LayoutRect& Rect() const override { return rect_; }
    void SetRect(const LayoutRect& rect) override { rect_ = rect; }
    bool IsVisible() const override { return visible_; }
    void Show(bool visible) override { visible_ = visible; }
    bool OnMouseMove(int x, int y) override;
    bool OnLButtonDown(int x, int y) override;
    bool OnLButtonUp(int x, int y) override;
    bool OnMouseLeave() override { return false; }
    void Draw(QPainter& painter) const override;

    int Value() const { return value_; }
    // Sets the value without telling the host (clamped to the range).
    void SetValue(int value);
    void SetTrackImage(const CResImg* image) { track_ = image; }
    void SetFillImage(const CResImg* image) { fill_ = image; }
    void SetThumbImage(const CResImg* image) { thumb_ = image; }

private:
    int ValueAt(int x) const;
    void MoveTo(int x);

    MessageLoop& loop_;
    WindowId host_;
    int id_;
    int min_, max_;
    int value_;
    bool visible_ = true;
    bool dragging_ = false;
    LayoutRect rect_;
    const CResImg* track_ = nullptr;
    const CResImg* fill_ = nullptr;
    const CResImg* thumb_ = nullptr;
};

}  // namespace zv
