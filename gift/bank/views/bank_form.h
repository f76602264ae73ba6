#pragma once
// Pieces the bank's views share: the look of their labels, edits and lists,
// an edit bound to a field of the logic, and a page heading.
#include <QString>
#include <string>

class QFormLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace zv {

// The style sheet of the bank's forms.
QString BankFormStyle();
// An edit showing and writing `*field`; a password edit hides what is typed.
// At most 31 characters, as the windows read.
QLineEdit* BoundEdit(std::u16string* field, bool password = false);
// Shows `text` unless the user is typing there.
void ShowField(QLineEdit* edit, const std::u16string& text);
// A grey explanatory line.
QLabel* NoteLabel(const QString& text);
// Makes `page` a settings page under `heading`; returns the column its body goes into.
QVBoxLayout* PageColumn(QWidget* page, const QString& heading);
// Labels right-aligned against their fields.
QFormLayout* BankFormLayout();

}  // namespace zv
