// The reference for the effect players: the least a Qt program needs to show
// an animation (a label playing a movie), printing when its first frame is
// painted and its resident peak at the end.
#include <QApplication>
#include <QFile>
#include <QElapsedTimer>
#include <QLabel>
#include <QMovie>
#include <QPaintEvent>
#include <QTimer>
#include <cstdio>

class Label final : public QLabel {
public:
    QElapsedTimer clock;
    bool painted = false;

protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        if (!painted) std::printf("first-frame-ms=%lld\n", static_cast<long long>(clock.elapsed()));
        painted = true;
        std::fflush(stdout);
    }
};

int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    Label label;
    label.clock = clock;
    QMovie movie(QString::fromLocal8Bit(argv[1]));
    label.setMovie(&movie);
    movie.start();
    label.show();
    QTimer::singleShot(2500, &app, &QApplication::quit);
    const int code = app.exec();
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) std::printf("peak-kb=%s\n", line.mid(6).trimmed().split(' ').front().constData());
    return code;
}
