#include "auto_update_client_app.h"
#include "command_line.h"

#include <QApplication>

// Starts Qt and keeps it running with no window open. It decodes the raw arguments and hands them
// to the app's Run.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodeArgument(argv[i]);
    return CAutoUpdateClientApp::Run(arguments);
}
