#pragma once
// The broadcast editor's view ("公告编辑窗口"): the rich edit, the mode
// chooser with the speaker's price, and the colour, emotion, send and cancel
// buttons. The rules are CWndBroadcastEdit's.
#include <QDialog>

#include "chat/emotion_table.h"
#include "chat/wnd_broadcast_edit.h"

class QComboBox;
class QLabel;

namespace zv {

class CChatEditCtrl;
class CWndEmotion;

class BroadcastEditView final : public QDialog {
public:
    BroadcastEditView(CWndBroadcastEdit& logic, const EmotionTable& emotions, QWidget* parent);
    CChatEditCtrl& edit() { return *edit_; }
    CWndEmotion& picker() { return *picker_; }
    QComboBox& modes() { return *modes_; }

private:
    void PickColour();

    CWndBroadcastEdit& logic_;
    CChatEditCtrl* edit_;
    QComboBox* modes_;
    CWndEmotion* picker_;
};

}  // namespace zv
