/*
 * Starts the updater in a fixed order: networking, a sweep of leftovers in the updater's folder,
 * the parsed command line, then a per-product lock. The dialog runs the transfers, and a window is
 * built over it only when it is visible.
 */
#include "auto_update_client_app.h"

#include "auto_update_client_dlg.h"
#include "inet_file.h"
#include "instance_lock.h"
#include "update_paths.h"
#include "update_shell.h"
#include "update_window.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>

namespace CAutoUpdateClientApp {

int Run(const QStringList& arguments) {
    if (!CInetFile::InitNetworking()) {
        QMessageBox::critical(nullptr, QString(), QStringLiteral("Windows 套接字初始化失败。"));
        return 1;
    }
    const QString folder = UpdatePaths::UpdaterFolder();
    UpdatePaths::SweepLeftovers(folder);
    const LaunchValues values = ParseLaunchValues(TokensFromArguments(arguments));
    InstanceLock lock(values.productName);
    // When another copy holds the lock for this product, this run exits at once with status 0.
    if (!lock.Acquired())
        return 0;
    DesktopShell shell;
    CAutoUpdateClientDlg dialog(values, folder, shell);
    if (!dialog.Init())
        return 0;
    std::unique_ptr<UpdateWindow> window;
    if (dialog.Visible()) {
        window = std::make_unique<UpdateWindow>(dialog, SkinImages::Load(folder));
        window->show();
    }
    // Queued, so quit reaches the loop as a posted call instead of running inside the dialog's own
    // Finish.
    QObject::connect(&dialog, &CAutoUpdateClientDlg::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!dialog.Finished())
        QApplication::exec();
    return 0;
}

}  // namespace CAutoUpdateClientApp
