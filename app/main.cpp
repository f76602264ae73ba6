// zorvik: the client program.
#include <QApplication>

#include "app/client_run.h"
#include "lobby/views/web_engine_setup.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    zv::PrepareWebEngine();
    QApplication application(argc, argv);
    // Ties the windows to the installed desktop entry (zorvik.desktop) and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvik"));
    return zv::RunClient(zv::ExecutablePath());
}
