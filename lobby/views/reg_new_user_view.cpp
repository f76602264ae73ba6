/*
 * Hosts a CWndRegNewUser's HTML view in a skinned pop-up. The constructor hands the HtmlView to
 * the window's view object. Refresh loads a new url whenever the window's navigation counter
 * changes and copies its caption and visibility. Page titles flow back through OnPageTitle.
 */
#include "lobby/views/reg_new_user_view.h"

#include "lobby/views/html_view.h"
#include "lobby/wnd_reg_new_user.h"

namespace zv {

RegNewUserView::RegNewUserView(CWndRegNewUser& window, MessageLoop& loop, const SkinResources& skin, QWidget* owner)
    : SkinDialog(owner, loop, skin, [this](unsigned) { window_.Close(); }, QSize(kWidth, kHeight),
                 QString::fromStdU16String(window.State().caption)),
      window_(window),
      html_(new HtmlView(window.view(), this)) {
    host().AddCloseButton(1, kWidth).SetToolTip(u"关闭");
    html_->setGeometry(1, kCaption, kWidth - 2, kHeight - kCaption - 1);
    window_.view().Create(html_);
    window_.onChanged = [this] { Refresh(); };
    connect(html_, &QWebEngineView::titleChanged, this, [this](const QString& title) {
        // A page without a title of its own is named by its address; that is no caption.
        const bool own = !title.isEmpty() && !html_->url().toString().endsWith(title);
        window_.OnPageTitle(own ? title.toStdU16String() : std::u16string());
    });
}

RegNewUserView::~RegNewUserView() {
    // Unhooking comes first so no state change calls Refresh while the view object is being
    // destroyed.
    window_.onChanged = nullptr;
    window_.view().Destroy();
}

void RegNewUserView::Refresh() {
    const RegNewUserState& s = window_.State();
    if (s.navigations != navigations_) {
        navigations_ = s.navigations;
        html_->Navigate(s.url);
    }
    SetCaption(QString::fromStdU16String(s.caption));
    ShowDialog(s.visible);
}

}  // namespace zv
