#pragma once
// CChatEditCtrl: the rich edit of the chat bar and the broadcast editor. Text
// with emotion pictures, each picture remembering its table entry.
#include <QTextEdit>
#include <functional>

#include "chat/emotion_table.h"
#include "chat/wnd_chat_input.h"
#include "config/user/chat_font.h"

namespace zv {

class CChatEditCtrl final : public QTextEdit, public IChatEdit {
public:
    CChatEditCtrl(const EmotionTable& emotions, QWidget* parent);

    // The picture of entry `index` at the caret.
    void InsertEmotion(int index);
    void SetChatFont(const ChatFont& font);
    // 0: no limit; counts characters, a picture as one.
    void SetMaxChars(int chars) { maxChars_ = chars; }
    // Keys go to the owner first; true swallows the key.
    std::function<bool(ChatKey, bool ctrl, bool alt)> onKey;

    std::u16string Text() const override;
    bool HasEmotion() const override;
    std::u16string TextWithCodes() override;
    void AppendText(const std::u16string& text) override;
    void Clear() override { clear(); }
    void Focus() override { setFocus(); }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void HoldToLimit();

    const EmotionTable& emotions_;
    int maxChars_ = 0;
};

}  // namespace zv
