// skingen OUTPUT_SKIN_FOLDER [SKIN_DIR_NAME]: draws the default skin's pictures
// and writes them with their image lists into the skin folder, and each
// picture again at twice the density ("@2x") for high-density screens.
#include <cstdio>

#include <QGuiApplication>

#include "tools/skingen/skin_catalog.h"
#include "tools/skingen/skin_paint.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: skingen OUTPUT_SKIN_FOLDER [SKIN_DIR_NAME]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);  // fonts need the GUI side of Qt
    zv::skingen::SkinCatalog catalog, sharp;
    zv::skingen::AddDefaultSkin(catalog);
    zv::skingen::SetPixelRatio(2);
    zv::skingen::AddDefaultSkin(sharp);
    if (!catalog.Write(argv[1], argc > 2 ? argv[2] : "Skin") || !sharp.WriteSharpPictures(argv[1], catalog)) {
        std::fprintf(stderr, "skingen: cannot write the skin into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
