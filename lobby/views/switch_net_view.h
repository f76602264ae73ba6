#pragma once
// The network-line dialog on screen: three radio choices, OK and cancel.
#include "lobby/views/skin_dialog.h"

namespace zv {

class CWndSwitchNet;

class SwitchNetView final : public SkinDialog {
public:
    SwitchNetView(CWndSwitchNet& dialog, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~SwitchNetView() override;
    void Refresh();

private:
    void OnClick(unsigned id);
    CWndSwitchNet& dialog_;
};

}  // namespace zv
