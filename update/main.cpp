#include "AutoUpdateClientApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return CAutoUpdateClientApp::Run(QApplication::arguments());
}
