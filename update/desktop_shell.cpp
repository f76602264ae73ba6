/*
 * Carries out the updater's desktop actions through Qt and the client-process helpers: a Yes/No
 * question, opening a page, and killing and restarting the client. The counts and success flags
 * returned by ClientProcesses are dropped.
 */
#include "update_shell.h"

#include "client_processes.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

bool DesktopShell::AskYesNo(const QString& caption, const QString& text) {
    return QMessageBox::question(nullptr, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void DesktopShell::OpenPage(const QString& url) {
    // The desktop's handler first, then the system's default browser command.
    if (!QDesktopServices::openUrl(QUrl(url)))
        QProcess::startDetached(QStringLiteral("x-www-browser"), {url});
}

void DesktopShell::TerminateClients(const QString& folder, const QString& exeName) { ClientProcesses::TerminateClients(folder, exeName); }

void DesktopShell::RestartClient(const QString& folder, const QString& exeName) { ClientProcesses::Restart(folder, exeName); }
