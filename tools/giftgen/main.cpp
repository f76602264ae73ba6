// giftgen GIFT_CONF PROGRAM_DIRECTORY: draws the pictures of every gift of
// the catalogue and the effects shipped with the client, and makes the gifts'
// sounds, into the program directory.
#include <cstdio>

#include <QGuiApplication>

#include "tools/giftgen/gift_art.h"
#include "tools/giftgen/gift_sound.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: giftgen GIFT_CONF PROGRAM_DIRECTORY\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts need the GUI side of Qt
    zv::CGiftCatalogue catalogue;
    const std::filesystem::path conf(argv[1]);
    if (catalogue.Load(conf.parent_path()) != 0 || catalogue.Gifts().empty()) {
        std::fprintf(stderr, "giftgen: no gifts in %s\n", argv[1]);
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[2]);
    if (!zv::giftgen::WriteGiftPictures(dir, catalogue) || !zv::giftgen::WriteEffects(dir) ||
        !zv::giftgen::WriteGiftSounds(dir, catalogue)) {
        std::fprintf(stderr, "giftgen: cannot write the pictures and sounds into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
