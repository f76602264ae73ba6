#pragma once
#include <QString>

// What the updater asks of the desktop: questions, the browser and the
// client's processes. Tests give their own to script answers and record calls.
class UpdateShell {
public:
    virtual ~UpdateShell() = default;
    virtual bool AskYesNo(const QString& caption, const QString& text) = 0;
    virtual void OpenPage(const QString& url) = 0;
    virtual void TerminateClients(const QString& folder, const QString& exeName) = 0;
    virtual void RestartClient(const QString& folder, const QString& exeName) = 0;
};

// The real desktop: message boxes, the desktop's browser, /proc.
class DesktopShell : public UpdateShell {
public:
    bool AskYesNo(const QString& caption, const QString& text) override;
    void OpenPage(const QString& url) override;
    void TerminateClients(const QString& folder, const QString& exeName) override;
    void RestartClient(const QString& folder, const QString& exeName) override;
};
