/*
 * Dialog for editing the automatic reply and welcome texts held by a CWndAutoReply. The
 * constructor calls Open and then fills two edits and two check boxes from the logic's texts and
 * env flags. Ticking a box flips the matching flag in the logic at once. The texts are written
 * back only in done, when the dialog is accepted, and done then calls Ok or Cancel.
 */
#include "chat/views/auto_reply_view.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/views/skin_host.h"

namespace zv {
namespace {

// Keeps an edit at its limit as the user types or pastes.
void HoldTo(QPlainTextEdit* edit, int chars) {
    // setPlainText emits textChanged again, but the text is then within the limit, so the nested
    // call returns at once. Whatever goes past the limit is cut from the end of the text, wherever
    // it was typed.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, chars] {
        if (edit->toPlainText().size() <= chars) return;
        edit->setPlainText(edit->toPlainText().left(chars));
        edit->moveCursor(QTextCursor::End);
    });
}

}  // namespace

AutoReplyView::AutoReplyView(CWndAutoReply& logic, QWidget* parent) : QDialog(parent), logic_(logic) {
    setWindowTitle(QStringLiteral("设置自动回复和欢迎词"));
    setFont(UiFont(12));
    // Called before replyText, welcomeText and env are read below.
    logic_.Open();
    reply_ = new QPlainTextEdit(QString::fromStdU16String(logic_.replyText()), this);
    welcome_ = new QPlainTextEdit(QString::fromStdU16String(logic_.welcomeText()), this);
    for (QPlainTextEdit* e : {reply_, welcome_}) {
        HoldTo(e, int(CWndAutoReply::kMaxChars));
        e->setFixedHeight(72);
    }
    auto* useReply = new QCheckBox(QStringLiteral("使用自动回复设置"), this);
    auto* useWelcome = new QCheckBox(QStringLiteral("使用欢迎词"), this);
    useReply->setChecked(logic_.env().reply);
    useWelcome->setChecked(logic_.env().welcome);
    // clicked fires only on user action and not on the setChecked calls above, so the initial
    // states do not flip the flags.
    connect(useReply, &QCheckBox::clicked, this, [this] { logic_.FlipReply(); });
    connect(useWelcome, &QCheckBox::clicked, this, [this] { logic_.FlipWelcome(); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确 定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取 消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("自动回复内容(限200字)"), this));
    layout->addWidget(reply_);
    layout->addWidget(useReply);
    layout->addWidget(new QLabel(QStringLiteral("欢迎词内容(限200字)"), this));
    layout->addWidget(welcome_);
    layout->addWidget(useWelcome);
    layout->addWidget(buttons);
}

// OK, Cancel, Escape and the close button all end up here, so every close path reaches Ok or
// Cancel exactly once.
void AutoReplyView::done(int result) {
    if (result == QDialog::Accepted) {
        // The texts are stored before Ok, so Ok works with the edited texts.
        logic_.SetReplyText(reply_->toPlainText().toStdU16String());
        logic_.SetWelcomeText(welcome_->toPlainText().toStdU16String());
        logic_.Ok();
    } else {
        logic_.Cancel();
    }
    QDialog::done(result);
}

}  // namespace zv
