#pragma once
// The automatic reply and welcome text dialog over CWndAutoReply.
#include <QDialog>

#include "chat/wnd_auto_reply.h"

class QPlainTextEdit;

namespace zv {

class AutoReplyView final : public QDialog {
public:
    AutoReplyView(CWndAutoReply& logic, QWidget* parent);
    QPlainTextEdit& replyEdit() { return *reply_; }
    QPlainTextEdit& welcomeEdit() { return *welcome_; }

protected:
    void done(int result) override;

private:
    CWndAutoReply& logic_;
    QPlainTextEdit* reply_;
    QPlainTextEdit* welcome_;
};

}  // namespace zv
