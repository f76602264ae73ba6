#pragma once
// The registration window on screen: a skinned pop-up with its window's
// caption, its close button, and the registration view filling the rest.
#include "lobby/views/skin_dialog.h"

namespace zv {

class CWndRegNewUser;
class HtmlView;

class RegNewUserView final : public SkinDialog {
public:
    static constexpr int kWidth = 560, kHeight = 600;

    RegNewUserView(CWndRegNewUser& window, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~RegNewUserView() override;
    void Refresh();
    HtmlView& htmlView() { return *html_; }

private:
    CWndRegNewUser& window_;
    HtmlView* html_;
    unsigned navigations_ = 0;
};

}  // namespace zv
