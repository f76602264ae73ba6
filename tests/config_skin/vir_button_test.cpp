// Window-less controls: clicks, states and the messages their host receives.
#include <vector>

#include <gtest/gtest.h>

#include "config/skin/vir_button.h"
#include "config/skin/vir_button_slider.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

struct Host final : IWindowProc {
    struct Message {
        unsigned msg;
        WParam wParam;
        LParam lParam;
        bool operator==(const Message&) const = default;
    };
    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override {
        received.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<Message> received;
};

class VirButtonTest : public ::testing::Test {
protected:
    TestLoop loop;
    Host host;
    WindowId hostId = loop.CreateWindow(host);

    void Click(IVirBtnBase& b, int x, int y) {
        b.OnMouseMove(x, y);
        b.OnLButtonDown(x, y);
        b.OnLButtonUp(x, y);
    }
};

TEST_F(VirButtonTest, PushButtonReportsACompletedClick) {
    CVirButton b(loop, hostId, 1003, VBS_PUSH);
    b.SetRect({10, 10, 50, 30});
    EXPECT_TRUE(b.OnMouseMove(20, 20));
    EXPECT_EQ(b.State(), VBST_HOVER);
    EXPECT_TRUE(b.OnLButtonDown(20, 20));
    EXPECT_EQ(b.State(), VBST_PRESSED);
    b.OnMouseMove(100, 100);  // dragged out: shown released
    EXPECT_EQ(b.State(), VBST_NORMAL);
    b.OnMouseMove(20, 20);
    EXPECT_EQ(b.State(), VBST_PRESSED);
    b.OnLButtonUp(20, 20);
    EXPECT_EQ(host.received, (std::vector<Host::Message>{{UM_VIRBTN_CLICK, 1003, 0}}));
    EXPECT_EQ(b.State(), VBST_HOVER);
    EXPECT_TRUE(b.OnMouseLeave());
    EXPECT_EQ(b.State(), VBST_NORMAL);
}

TEST_F(VirButtonTest, NoClickWhenReleasedOutsideOrDisabledOrHiddenOrALabel) {
    CVirButton push(loop, hostId, 1, VBS_PUSH);
    push.SetRect({0, 0, 10, 10});
    push.OnLButtonDown(5, 5);
    push.OnLButtonUp(50, 50);
    push.OnLButtonDown(50, 50);  // pressed outside
    push.OnLButtonUp(5, 5);
    push.Enable(false);
    Click(push, 5, 5);
    EXPECT_EQ(push.State(), VBST_DISABLED);
    push.Enable(true);
    push.Show(false);
    Click(push, 5, 5);
    CVirButton label(loop, hostId, 2, VBS_LABEL);
    label.SetRect({0, 0, 10, 10});
    Click(label, 5, 5);
    EXPECT_TRUE(host.received.empty());
}

TEST_F(VirButtonTest, TwoStateFlipsAndGroupedOnlySets) {
    CVirButton check(loop, hostId, 1006, VBS_TWOSTATE);
    check.SetRect({0, 0, 10, 10});
    CVirButton page(loop, hostId, 7, VBS_GROUP);
    page.SetRect({20, 0, 30, 10});
    Click(check, 5, 5);
    EXPECT_TRUE(check.IsOn());
    Click(check, 5, 5);
    EXPECT_FALSE(check.IsOn());
    Click(page, 25, 5);
    Click(page, 25, 5);  // already on: no change, no message
    EXPECT_TRUE(page.IsOn());
    EXPECT_EQ(host.received, (std::vector<Host::Message>{
                                 {UM_VIRBTN_CLICK, 1006, 0}, {UM_VIRBTN_CLICK, 1006, 0}, {UM_VIRBTN_CLICK, 7, 0}}));
    EXPECT_EQ(check.State() & VBST_ON, 0u);
    EXPECT_EQ(page.State(), VBST_HOVER | VBST_ON);
}

TEST_F(VirButtonTest, SliderMapsTheClickOntoItsRangeAndReportsChanges) {
    CVirButtonSlider slider(loop, hostId, 1130, 0, 100);
    slider.SetRect({100, 0, 201, 10});
    slider.OnLButtonDown(150, 5);
    EXPECT_EQ(slider.Value(), 50);
    slider.OnMouseMove(500, 5);  // dragged past the end: clamped
    EXPECT_EQ(slider.Value(), 100);
    slider.OnMouseMove(600, 5);  // unchanged: no message
    slider.OnLButtonUp(600, 5);
    slider.OnMouseMove(100, 5);  // not dragging any more
    slider.OnLButtonDown(50, 5);  // outside
    EXPECT_EQ(host.received, (std::vector<Host::Message>{{UM_VIRBTN_SLIDER, 50, 1130}, {UM_VIRBTN_SLIDER, 100, 1130}}));
    slider.SetValue(-5);
    EXPECT_EQ(slider.Value(), 0);
}

TEST_F(VirButtonTest, AHostMayDestroyTheButtonWhileHandlingItsClick) {
    struct Owner final : IWindowProc {
        std::unique_ptr<CVirButton> button;
        LResult OnMessage(unsigned, WParam, LParam) override {
            button.reset();
            return 0;
        }
    } owner;
    WindowId ownerId = loop.CreateWindow(owner);
    owner.button = std::make_unique<CVirButton>(loop, ownerId, 9, VBS_TWOSTATE);
    owner.button->SetRect({0, 0, 10, 10});
    owner.button->OnLButtonDown(1, 1);
    CVirButton* raw = owner.button.get();
    raw->OnLButtonUp(1, 1);  // ASan would report a use after free
    EXPECT_EQ(owner.button, nullptr);
}

}  // namespace
}  // namespace zv
