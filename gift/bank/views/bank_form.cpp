/*
 * Builds the widgets that the bank's pages and dialogs share. BoundEdit and ShowField form a
 * two-way binding. Typing writes straight into a string field of the logic object, and each view's
 * Refresh pushes that field back into the edit. PageColumn and BankFormLayout give every page the
 * same frame and form spacing. The style's role selectors match the "role" property that NoteLabel
 * and the views set on labels.
 */
#include "gift/bank/views/bank_form.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "config/views/settings_page.h"
#include "gift/bank/bank_dialog.h"

namespace zv {

QString BankFormStyle() {
    return QStringLiteral(
        "QLabel { color: #1F2D3D; }"
        "QLabel[role=\"heading\"] { font-weight: bold; font-size: 13px; }"
        "QLabel[role=\"note\"] { color: #7A8899; }"
        "QLabel[role=\"figure\"] { color: #256BE8; font-weight: bold; }"
        "QLineEdit { border: 1px solid #CCD6E4; border-radius: 3px; padding: 3px 6px; background: white;"
        " color: #1F2D3D; min-height: 20px; selection-background-color: #4A8DFF; }"
        "QLineEdit:focus { border-color: #4A8DFF; }"
        "QLineEdit:disabled { background: #F4F5F7; color: #B8C2D0; }"
        "QPushButton { border: 1px solid #CCD6E4; border-radius: 3px; background: white; color: #1F2D3D;"
        " padding: 4px 14px; }"
        "QPushButton:hover { border-color: #4A8DFF; color: #256BE8; background: #F5F9FF; }"
        "QTreeWidget { border: 1px solid #CCD6E4; background: white; alternate-background-color: #F6F9FE; }"
        "QHeaderView::section { background: #EEF3FA; color: #3D4B5C; border: none;"
        " border-right: 1px solid #DCE4EF; border-bottom: 1px solid #DCE4EF; padding: 4px 6px; }");
}

QLineEdit* BoundEdit(std::u16string* field, bool password) {
    auto* edit = new QLineEdit;
    edit->setMaxLength(int(kBankFieldChars));
    if (password) edit->setEchoMode(QLineEdit::Password);
    // textEdited fires only when the user types, not on setText, so ShowField never loops back
    // into the field. The edit is the lambda's context, so the connection ends when the edit is
    // destroyed.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [field](const QString& text) { *field = text.toStdU16String(); });
    return edit;
}

void ShowField(QLineEdit* edit, const std::u16string& text) {
    const QString shown = QString::fromStdU16String(text);
    // Skipping a setText with the same text keeps the cursor and selection in place when a Refresh
    // sends back the value the user just typed.
    if (edit->text() != shown) edit->setText(shown);
}

QLabel* NoteLabel(const QString& text) {
    auto* note = new QLabel(text);
    note->setProperty("role", "note");
    note->setWordWrap(true);
    return note;
}

QVBoxLayout* PageColumn(QWidget* page, const QString& heading) {
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    // Starts null; the column layout is installed on whatever widget SettingsPageFrame leaves
    // here.
    QWidget* body = nullptr;
    outer->addWidget(SettingsPageFrame(heading, body));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

QFormLayout* BankFormLayout() {
    auto* form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return form;
}

}  // namespace zv
