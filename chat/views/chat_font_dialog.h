#pragma once
// The chat font dialog ("字体设置"): face, size (at most 320 twips), colour,
// bold, italic and underline, with a preview.
#include <QDialog>

#include "config/user/chat_font.h"

class QFontComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

namespace zv {

class ChatFontDialog final : public QDialog {
public:
    static constexpr int kMaxTwips = 320;

    ChatFontDialog(const ChatFont& font, QWidget* parent);
    // The chosen font; the fields the dialog does not show keep their values.
    ChatFont Font() const;

private:
    void UpdatePreview();
    void PickColour();

    ChatFont font_;
    QFontComboBox* face_;
    QSpinBox* size_;
    QToolButton *bold_, *italic_, *underline_, *colour_;
    QLabel* preview_;
};

// The face and size a QFont of the chat font has (size in pixels at 96 dpi).
QFont ChatQFont(const ChatFont& font);

}  // namespace zv
