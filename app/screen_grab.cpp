// zv_screen_grab <out.png>: saves the whole X screen (the run script uses it
// to show what the client looks like on a machine without a display).
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2 || !QGuiApplication::primaryScreen()) {
        std::fprintf(stderr, "usage: zv_screen_grab <out.png> (needs a display)\n");
        return 2;
    }
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    return shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
