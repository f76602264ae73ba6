// Draws head pictures: the deployment's default pictures by gender
// (imageheader/<gender>.png large, <gender>-1.png small), and with --samples
// the reference picture server's bundled pictures of its sample accounts.
//   headpicgen <program folder>
//   headpicgen --samples <folder>     (writes <folder>/big and <folder>/small)
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <cstring>

#include "tools/skingen/skin_paint.h"

namespace {

// Sizes in pixels of the large and small pictures.
constexpr int kLarge = 100, kSmall = 40;

// Colours of a figure: two gradient stops for the background, then skin, hair and shirt. longHair
// adds a darker hair shape behind the head.
struct Look {
    QColor backTop, backBottom, skin, hair, shirt;
    bool longHair;
};

// A bust on a soft gradient: shoulders, neck, face and hair, drawn at
// `size` so the small picture stays crisp instead of being scaled down.
QImage Portrait(const Look& look, int size) {
    QImage image = zv::skingen::NewImage(size, size);
    QPainter p(&image);
    zv::skingen::Prepare(p);
    // The figure is drawn on a 100-unit canvas scaled to the target size, so 40 gives a factor of
    // 0.4.
    p.scale(size / 100.0, size / 100.0);
    QLinearGradient back(0, 0, 0, 100);
    back.setColorAt(0, look.backTop);
    back.setColorAt(1, look.backBottom);
    p.fillRect(QRectF(0, 0, 100, 100), back);
    p.setPen(Qt::NoPen);
    // Long hair is drawn first so the shoulders, neck and face cover its lower part.
    if (look.longHair) {
        p.setBrush(look.hair.darker(110));
        p.drawRoundedRect(QRectF(27, 26, 46, 52), 20, 20);
    }
    // The shoulders are two curves meeting at (50, 70) and closed along the bottom edge.
    p.setBrush(look.shirt);
    QPainterPath shoulders;
    shoulders.moveTo(12, 100);
    shoulders.cubicTo(14, 78, 30, 70, 50, 70);
    shoulders.cubicTo(70, 70, 86, 78, 88, 100);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    // The neck is slightly darker than the face and sits under it, which is drawn next.
    p.setBrush(look.skin.darker(108));
    p.drawRect(QRectF(43, 56, 14, 16));
    p.setBrush(look.skin);
    p.drawEllipse(QRectF(31, 22, 38, 42));
    p.setBrush(look.hair);
    QPainterPath hair;
    hair.moveTo(29, 44);
    hair.cubicTo(26, 18, 44, 12, 54, 14);
    hair.cubicTo(70, 16, 75, 30, 71, 44);
    hair.cubicTo(66, 32, 56, 28, 44, 30);
    hair.cubicTo(38, 31, 33, 36, 29, 44);
    p.drawPath(hair);
    return image;
}

// A failed write is reported on stderr and returns false, and the caller carries on with the next
// file.
bool Save(const QImage& image, const QString& path) {
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "headpicgen: cannot write %s\n", qPrintable(path));
    return false;
}

// Default pictures: a neutral grey-blue figure per gender.
bool WriteDefaults(const QString& program) {
    const QString dir = program + "/imageheader";
    QDir().mkpath(dir);
    // Entry 0 has long hair and entry 1 short; the entry's index is also the gender number in the
    // file name.
    const Look looks[] = {
        {QColor(0xF1, 0xE6, 0xEE), QColor(0xDD, 0xC9, 0xD9), QColor(0xC9, 0xB3, 0xC6), QColor(0x9E, 0x84, 0x9A),
         QColor(0xB5, 0x9C, 0xB1), true},
        {QColor(0xE6, 0xEE, 0xF8), QColor(0xCB, 0xD9, 0xEC), QColor(0xB4, 0xC4, 0xDB), QColor(0x84, 0x97, 0xB3),
         QColor(0x9C, 0xB0, 0xCC), false},
    };
    bool ok = true;
    for (int gender = 0; gender < 2; ++gender) {
        // Each gender gets <gender>.png at 100 px and <gender>-1.png at 40 px.
        ok &= Save(Portrait(looks[gender], kLarge), dir + QString("/%1.png").arg(gender));
        ok &= Save(Portrait(looks[gender], kSmall), dir + QString("/%1-1.png").arg(gender));
    }
    // ok stays false once any write fails, but every file is still attempted.
    return ok;
}

// Each sample account gets big/<userId>.png at 100 px and small/<userId>.png at 40 px.
bool WriteSamples(const QString& folder) {
    QDir().mkpath(folder + "/big");
    QDir().mkpath(folder + "/small");
    const struct {
        int userId;
        Look look;
    } samples[] = {
        {10001, {QColor(0xFF, 0xE3, 0xB8), QColor(0xFF, 0xB8, 0x7A), QColor(0xF6, 0xD3, 0xB5), QColor(0x3B, 0x2A, 0x22),
                 QColor(0x2F, 0x7C, 0xF6), false}},
        {10002, {QColor(0xD9, 0xF2, 0xFF), QColor(0x9E, 0xD6, 0xF5), QColor(0xF8, 0xDA, 0xC4), QColor(0x6B, 0x3A, 0x2A),
                 QColor(0xF7, 0x6B, 0x8A), true}},
    };
    bool ok = true;
    for (const auto& s : samples) {
        ok &= Save(Portrait(s.look, kLarge), folder + QString("/big/%1.png").arg(s.userId));
        ok &= Save(Portrait(s.look, kSmall), folder + QString("/small/%1.png").arg(s.userId));
    }
    return ok;
}

}  // namespace

// Exit code 0 means every picture was written, 1 that a write failed and 2 a wrong command line.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // --samples is recognised only as the first of exactly two arguments.
    if (argc == 3 && std::strcmp(argv[1], "--samples") == 0) return WriteSamples(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: headpicgen <program folder> | headpicgen --samples <folder>\n");
        return 2;
    }
    return WriteDefaults(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
