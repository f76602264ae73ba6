/*
 * A QTextEdit that serves as the IChatEdit for chat text that may contain emotion pictures.
 * InsertEmotion registers an entry's picture as a document resource and inserts an image whose
 * format stores the entry index in a user property. TextWithCodes walks the document, swaps each
 * such image for its entry's code and rewrites the edit as that plain text. A textChanged hook
 * trims the document to maxChars_. Key presses are offered to onKey before the edit handles them,
 * and the context menu provides the usual edit commands.
 */
#include "chat/views/chat_edit_ctrl.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "chat/chat_font_wrap.h"
#include "chat/views/chat_font_dialog.h"

namespace zv {
namespace {

// Each image appears in toPlainText as U+FFFC. Text removes these characters, and HasEmotion looks
// for them.
constexpr QChar kObject(QChar::ObjectReplacementCharacter);
// The presence of this property marks an image as an emotion, and its value is the entry index.
constexpr int kEmotionProperty = QTextFormat::UserProperty + 1;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

CChatEditCtrl::CChatEditCtrl(const EmotionTable& emotions, QWidget* parent) : QTextEdit(parent), emotions_(emotions) {
    // Pasted rich text arrives as plain text.
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    document()->setDocumentMargin(4);
    connect(this, &QTextEdit::textChanged, this, [this] { HoldToLimit(); });
}

void CChatEditCtrl::InsertEmotion(int index) {
    // An index outside the table is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= emotions_.Entries().size()) return;
    const Emotion& e = emotions_.Entries()[index];
    const QImage picture(Q(e.picture));
    if (picture.isNull()) return;  // a table entry without its picture inserts nothing
    // One resource name per index, so inserting the same entry again adds the same picture under
    // the same name.
    const QString name = QStringLiteral("emotion:%1").arg(index);
    document()->addResource(QTextDocument::ImageResource, QUrl(name), picture);
    QTextImageFormat format;
    format.setName(name);
    format.setProperty(kEmotionProperty, index);
    format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    textCursor().insertImage(format);
    setFocus();
}

void CChatEditCtrl::SetChatFont(const ChatFont& font) {
    setFont(ChatQFont(font));
    QPalette p = palette();
    p.setColor(QPalette::Text, QColor(Q(HtmlColour(font.colour))));
    setPalette(p);
}

std::u16string CChatEditCtrl::Text() const {
    QString text = toPlainText();
    text.remove(kObject);
    return text.toStdU16String();
}

bool CChatEditCtrl::HasEmotion() const { return toPlainText().contains(kObject); }

std::u16string CChatEditCtrl::TextWithCodes() {
    QString out;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Blocks are joined with '\n'.
        if (block != document()->begin()) out += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QVariant index = format.property(kEmotionProperty);
            // Text fragments, and images without the property, are copied as they are. Such an
            // image comes out as U+FFFC.
            if (!format.isImageFormat() || !index.isValid()) {
                out += fragment.text();
                continue;
            }
            const int i = index.toInt();
            // A stored index outside the table contributes an empty code.
            const QString code = i >= 0 && static_cast<std::size_t>(i) < emotions_.Entries().size()
                                     ? Q(emotions_.Entries()[i].code)
                                     : QString();
            for (int n = 0; n < fragment.length(); ++n) out += code;  // adjacent same pictures share a fragment
        }
    }
    setPlainText(out);  // the pictures are their codes now, as the edit shows after a refusal
    // The caret moves to the end because the whole text has been replaced.
    moveCursor(QTextCursor::End);
    return out.toStdU16String();
}

void CChatEditCtrl::AppendText(const std::u16string& text) {
    moveCursor(QTextCursor::End);
    insertPlainText(Q(text));
    moveCursor(QTextCursor::End);
}

void CChatEditCtrl::HoldToLimit() {
    // characterCount includes the final paragraph separator, hence the -1, and a picture counts as
    // one character. With a limit of 200 and 203 characters, positions 200 to the end are removed.
    // The removal fires textChanged again, and that second call returns at this check.
    if (maxChars_ <= 0 || document()->characterCount() - 1 <= maxChars_) return;
    QTextCursor cursor(document());
    cursor.setPosition(maxChars_);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void CChatEditCtrl::keyPressEvent(QKeyEvent* e) {
    ChatKey key = ChatKey::kOther;
    // Return and keypad Enter both count as kEnter. S counts whatever modifiers are held.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) key = ChatKey::kEnter;
    else if (e->key() == Qt::Key_Escape) key = ChatKey::kEscape;
    else if (e->key() == Qt::Key_S) key = ChatKey::kS;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool alt = e->modifiers() & Qt::AltModifier;
    // Only the three named keys are offered to onKey.
    if (key != ChatKey::kOther && onKey && onKey(key, ctrl, alt)) {
        e->accept();
        return;
    }
    if (key == ChatKey::kEnter) return;  // Enter never reaches the edit itself
    QTextEdit::keyPressEvent(e);
}

// Built on each right click. Each command is enabled only when it can act, and the clear command
// deletes the selection.
void CChatEditCtrl::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("(&U)撤销"), this, &QTextEdit::undo)->setEnabled(document()->isUndoAvailable());
    menu.addAction(QStringLiteral("(&C)剪切"), this, &QTextEdit::cut)->setEnabled(textCursor().hasSelection());
    menu.addAction(QStringLiteral("(&o)复制"), this, &QTextEdit::copy)->setEnabled(textCursor().hasSelection());
    menu.addAction(QStringLiteral("(&P)粘贴"), this, &QTextEdit::paste)->setEnabled(canPaste());
    menu.addAction(QStringLiteral("(&l)清除"), this, [this] { textCursor().removeSelectedText(); })
        ->setEnabled(textCursor().hasSelection());
    menu.addSeparator();
    menu.addAction(QStringLiteral("(&A)选择全部"), this, &QTextEdit::selectAll);
    menu.exec(e->globalPos());
}

}  // namespace zv
