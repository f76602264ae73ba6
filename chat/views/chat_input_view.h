#pragma once
// The chat bar's view: the skin's tool buttons, the whisper box, the
// addressee list, the rich edit and the send buttons. Every rule stays in
// CWndChatInput; this view turns clicks, keys and menus into its calls.
#include <QWidget>
#include <functional>

#include "app/views/skin_host.h"
#include "chat/emotion_table.h"
#include "chat/wnd_chat_input.h"

class QComboBox;
class QMenu;

namespace zv {

class CChatEditCtrl;
class CWndEmotion;

// What the bar's buttons open outside it.
struct ChatInputViewHost {
    std::function<void()> openBroadcast;
    std::function<void()> showLevelInfo;
    std::function<void(QMenu&)> fillGameMenu;
    std::function<void()> fontChanged;  // the chat font was set: save it
};

class ChatInputView final : public QWidget {
public:
    // Button ids: the skin's picture numbers.
    enum : unsigned {
        kFont = 3600, kEmotions, kColourBars, kBroadcast, kFilters, kGames, kLevelInfo, kDice, kClear, kWhisper,
        kSend, kSendOptions,
    };

    ChatInputView(CWndChatInput& logic, UserEnv& env, const EmotionTable& emotions, const QuickPhrases& phrases,
                  MessageLoop& loop, const SkinResources& skin, ChatInputViewHost host, QWidget* parent);

    CChatEditCtrl& edit() { return *edit_; }
    CWndEmotion& picker() { return *picker_; }
    // The addressee list changed in the logic.
    void RefreshTargets();
    void OnButton(unsigned id);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    QRect Place(int key) const;
    void PopupMenu(unsigned button, QMenu& menu);
    void FillSendOptions(QMenu& menu);
    void FillFilters(QMenu& menu);
    void OpenFontDialog();

    CWndChatInput& logic_;
    UserEnv& env_;
    const QuickPhrases& phrases_;
    const SkinResources& skin_;
    ChatInputViewHost host_;
    SkinHost buttons_;
    CChatEditCtrl* edit_;
    QComboBox* targets_;
    CWndEmotion* picker_;
};

}  // namespace zv
