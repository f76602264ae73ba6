/*
 * Implements the dialog service on Qt. Each call finds an owner widget through the mapping given
 * at construction and converts UTF-16 strings to and from QString. A message box goes to the
 * installed look when there is one, otherwise to a QMessageBox whose buttons are labelled here.
 * The chosen button is turned back into the IDOK, IDCANCEL, IDYES or IDNO answer the window logic
 * expects.
 */
#include "platform/qt_dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace zv {
namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// Only the icon nibble (0xF0) is examined; MB_ICONWARNING (0x30) matches as a whole value, not as
// error plus question bits.
QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

QWidget* QtDialogs::Owner(WindowId owner) const {
    QWidget* widget = widgetOf_ ? widgetOf_(owner) : nullptr;
    // A hidden or unmapped owner is replaced by the active window, which may itself be null.
    return widget && widget->isVisible() ? widget : QApplication::activeWindow();
}

int QtDialogs::MessageBox(WindowId owner, const std::u16string& text, const std::u16string& caption,
                          unsigned flags) {
    if (look_) return look_(Owner(owner), text, caption, flags);
    QMessageBox box(IconOf(flags), Q(caption), Q(text), QMessageBox::NoButton, Owner(owner));
    // The low nibble picks the buttons; any value other than yes/no or OK/cancel gets a single OK
    // button.
    switch (flags & 0x0F) {
    case MB_YESNO:
        box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
        // Yes is added first, so an exec() result of 0 is read as Yes and any other result as No.
        return box.exec() == 0 ? IDYES : IDNO;
    case MB_OKCANCEL:
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        return box.exec() == 0 ? IDOK : IDCANCEL;
    default:
        box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
        box.exec();
        return IDOK;
    }
}

std::optional<std::u16string> QtDialogs::AskText(WindowId owner, const std::u16string& prompt,
                                                 const std::u16string& caption, bool password) {
    bool ok = false;
    QString text = QInputDialog::getText(Owner(owner), Q(caption), Q(prompt),
                                         password ? QLineEdit::Password : QLineEdit::Normal, {}, &ok);
    // `ok` is false on cancel, which is what separates "nothing" from an empty answer.
    if (!ok) return std::nullopt;
    return text.toStdU16String();
}

std::optional<std::filesystem::path> QtDialogs::OpenFile(WindowId owner, const std::u16string& caption,
                                                        const std::u16string& filter) {
    QString file = QFileDialog::getOpenFileName(Owner(owner), Q(caption), {}, Q(filter));
    // An empty name means the chooser was cancelled.
    if (file.isEmpty()) return std::nullopt;
    // toStdString yields UTF-8, from which the path is built.
    return std::filesystem::path(file.toStdString());
}

bool QtDialogs::OpenUrl(const std::u16string& url) {
    // fromUserInput also accepts bare host names and local paths, not only full URLs.
    return QDesktopServices::openUrl(QUrl::fromUserInput(Q(url)));
}

}  // namespace zv
