/*
 * Draws the network-line dialog and relays it both ways: clicks go to the CWndSwitchNet through
 * OnClick, and every onChanged from that dialog runs Refresh, which copies its choice into the
 * radio buttons and its visibility into the window.
 */
#include "lobby/views/switch_net_view.h"

#include "lobby/wnd_switch_net.h"

namespace zv {
namespace {

constexpr int kWidth = 300, kHeight = 200;
// Radio ids run kLine0, kLine0+1 and kLine0+2, one per line index 0..2; OnClick and Refresh both
// subtract kLine0 to get the index back.
enum : unsigned { kLine0 = 1, kOk = 10, kCancel = 11, kClose = 12 };

}  // namespace

SwitchNetView::SwitchNetView(CWndSwitchNet& dialog, MessageLoop& loop, const SkinResources& skin, QWidget* owner)
    : SkinDialog(owner, loop, skin, [this](unsigned id) { OnClick(id); }, QSize(kWidth, kHeight),
                 QStringLiteral("网络选择"), 44),
      dialog_(dialog) {
    const LayoutRect client{0, 0, kWidth, kHeight};
    const QColor text = SkinColour(skin, 4);
    const char16_t* captions[] = {u"默认线路", u"切换电信", u"切换联通"};
    for (int i = 0; i < 3; ++i) {
        LayoutRect r;
        skin.layout.Resolve(11200, i, client, r);
        CVirButton& radio = host().Add(int(kLine0) + i, VBS_GROUP, r);
        host().SetStrip(radio, 20009, 8);
        radio.SetImageAtLeft(true);
        radio.SetText(captions[i]);
        radio.SetFont(UiFont(13));
        radio.SetTextColours(text, text, SkinColour(skin, 13));
    }
    host().Find(int(kLine0) + 2)->SetToolTip(u"切换网通");
    LayoutRect ok, cancel;
    skin.layout.Resolve(11203, 0, client, ok);
    skin.layout.Resolve(11204, 0, client, cancel);
    host().AddOkButton(kOk, ok);
    host().AddCancelButton(kCancel, cancel, u"取 消");
    host().AddCloseButton(kClose, kWidth).SetToolTip(u"关闭");
    dialog_.onChanged = [this] { Refresh(); };
}

// Drops the callback that captures this view, so a later change in the dialog cannot call Refresh
// on a destroyed object.
SwitchNetView::~SwitchNetView() { dialog_.onChanged = nullptr; }

// The close button and any id not matched above end like Cancel.
void SwitchNetView::OnClick(unsigned id) {
    if (id >= kLine0 && id < kLine0 + 3) dialog_.Choose(int(id - kLine0));
    else if (id == kOk) dialog_.Ok();
    else dialog_.Cancel();
}

void SwitchNetView::Refresh() {
    const SwitchNetState& s = dialog_.State();
    for (int i = 0; i < 3; ++i) host().Find(int(kLine0) + i)->SetOn(s.choice == i);
    ShowDialog(s.visible);
}

}  // namespace zv
