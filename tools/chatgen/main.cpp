// chatgen PROGRAM_DIRECTORY: draws the emotions, dice and seals of the default
// deployment into the program directory.
#include <cstdio>

#include <QGuiApplication>

#include "tools/chatgen/chat_pictures.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: chatgen PROGRAM_DIRECTORY\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts need the GUI side of Qt
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!zv::chatgen::WriteEmotions(dir) || !zv::chatgen::WriteDice(dir) || !zv::chatgen::WriteSeals(dir)) {
        std::fprintf(stderr, "chatgen: cannot write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
