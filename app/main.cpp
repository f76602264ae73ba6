// zorvik: the client program.
#include <QApplication>

#include "app/client_run.h"
#include "platform/files.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    return zv::RunClient(zv::ExecutablePath());
}
