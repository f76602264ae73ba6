// Draws the default deployment's pictures: the Head folder's level, role,
// badge and chat-line icons named by color.dat and textinfo.conf, and the
// program icon (deploy/tables/program_icon.h).
//   headgen <program folder>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

#include "deploy/tables/program_icon.h"
#include "tools/skingen/skin_paint.h"

namespace {

using zv::skingen::NewImage;
using zv::skingen::Prepare;

// The outlines ShapePath can trace; Draw fills and strokes whichever one a Badge names.
enum class Shape { kCircle, kRounded, kShield, kHexagon, kStar, kCrown };

// One picture for Draw: file is the base name that main extends with ".png" or "_s.png", top and
// bottom are the gradient ends, and an empty label means no text is drawn.
struct Badge {
    QString file;
    Shape shape;
    QColor top, bottom;
    QString label;
};

// Places 2*points vertices that alternate between the outer radius (half the rect's width) and
// ro*inner, starting straight up at -π/2 and stepping π/points; with points 5 and inner 0.5 on a
// 15-wide rect that is ro 7.5 and ri 3.75, with vertices 36° apart. Only the width is read, so the
// star stays round about r.center() even in a non-square rect.
QPainterPath StarPath(QRectF r, int points, double inner) {
    QPainterPath p;
    const QPointF c = r.center();
    const double ro = r.width() / 2, ri = ro * inner;
    for (int i = 0; i < points * 2; ++i) {
        const double a = -M_PI / 2 + i * M_PI / points;
        const double rad = i % 2 ? ri : ro;
        QPointF pt(c.x() + rad * std::cos(a), c.y() + rad * std::sin(a));
        // The first vertex opens the subpath; each later one is joined to the one before.
        i ? p.lineTo(pt) : p.moveTo(pt);
    }
    p.closeSubpath();
    return p;
}

// Each outline fills r. Circle, rounded rect and hexagon scale to r's width and height separately,
// while the star uses the width alone.
QPainterPath ShapePath(Shape shape, QRectF r) {
    QPainterPath p;
    switch (shape) {
        case Shape::kCircle: p.addEllipse(r); break;
        // Corner radius is 22% of each side, so a 15-wide rect gets 3.3 px corners.
        case Shape::kRounded: p.addRoundedRect(r, r.width() * 0.22, r.height() * 0.22); break;
        case Shape::kShield:
            // Shield: the top edge rises from 12% down at each side to a point at the top centre,
            // the sides run straight to half height, then two quadratic curves meet at the bottom
            // centre.
            p.moveTo(r.left(), r.top() + r.height() * 0.12);
            p.lineTo(r.center().x(), r.top());
            p.lineTo(r.right(), r.top() + r.height() * 0.12);
            p.lineTo(r.right(), r.top() + r.height() * 0.5);
            p.quadTo(r.right(), r.bottom() - r.height() * 0.15, r.center().x(), r.bottom());
            p.quadTo(r.left(), r.bottom() - r.height() * 0.15, r.left(), r.top() + r.height() * 0.5);
            p.closeSubpath();
            break;
        case Shape::kHexagon:
            for (int i = 0; i < 6; ++i) {
                // Vertices sit at 30°, 90°, … 330°; with y growing downward, 90° is the bottom
                // point and 270° the top, so the hexagon has points top and bottom and vertical
                // left and right edges.
                const double a = M_PI / 6 + i * M_PI / 3;
                QPointF pt(r.center().x() + r.width() / 2 * std::cos(a), r.center().y() + r.height() / 2 * std::sin(a));
                i ? p.lineTo(pt) : p.moveTo(pt);
            }
            p.closeSubpath();
            break;
        case Shape::kStar: p = StarPath(r, 5, 0.5); break;
        case Shape::kCrown: {
            // Crown: outer tips at 30% height, a centre peak at 12%, dips at 55%, and a base
            // narrowed to the span from 12% to 88% of the width.
            const double w = r.width(), h = r.height(), x = r.left(), y = r.top();
            p.moveTo(x, y + h * 0.3);
            p.lineTo(x + w * 0.28, y + h * 0.55);
            p.lineTo(x + w * 0.5, y + h * 0.12);
            p.lineTo(x + w * 0.72, y + h * 0.55);
            p.lineTo(x + w, y + h * 0.3);
            p.lineTo(x + w * 0.88, y + h);
            p.lineTo(x + w * 0.12, y + h);
            p.closeSubpath();
            break;
        }
    }
    return p;
}

// Renders one badge into a size×size image. With shine set, the gradient's top colour is raised to
// lighter(125) and a white four-point glint is added; the label is drawn last so it sits over
// both.
QImage Draw(const Badge& b, int size, bool shine) {
    QImage img = NewImage(size, size);
    QPainter p(&img);
    Prepare(p);
    // A half-pixel inset: at size 16 the outline runs from 0.5 to 15.5, so the 1 px pen (16/16)
    // centred on it stays inside the image.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    const QPainterPath path = ShapePath(b.shape, r);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, shine ? b.top.lighter(125) : b.top);
    g.setColorAt(1, b.bottom);
    p.fillPath(path, g);
    p.setPen(QPen(b.bottom.darker(140), size / 16.0));
    p.drawPath(path);
    if (shine) {  // a glint in the top-left corner
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        // The glint is a thin four-point star in a square 42% of the size at the top-left; at 16
        // px that is about 6.7 px wide, starting at 0.32.
        p.drawPath(StarPath(QRectF(size * 0.02, size * 0.02, size * 0.42, size * 0.42), 4, 0.3));
    }
    if (!b.label.isEmpty()) {
        QFont f("WenQuanYi Micro Hei");
        // Integer pixel sizes: at 16 px a one-unit label gets 11 px and a longer one 9 px. The
        // length counted is in UTF-16 units, so "V1" takes the smaller size.
        f.setPixelSize(b.label.size() > 1 ? size * 9 / 16 : size * 11 / 16);
        f.setBold(true);
        p.setFont(f);
        QRectF textRect = r;
        // Crown text starts 35% down, below the peaks; at 16 px the top moves from 0.5 to 6.1.
        if (b.shape == Shape::kCrown) textRect.setTop(r.top() + size * 0.35);
        // A faint black copy offset by (0.6, 0.8) is drawn first as a shadow, then the white text
        // goes on top of it.
        p.setPen(QColor(0, 0, 0, 90));
        p.drawText(textRect.translated(0.6, 0.8), Qt::AlignCenter, b.label);
        p.setPen(Qt::white);
        p.drawText(textRect, Qt::AlignCenter, b.label);
    }
    return img;
}

// Reports the path on stderr and returns false instead of stopping, so main writes every other
// picture and only the exit code shows the failure.
bool Save(const QImage& img, const QString& path) {
    if (img.save(path)) return true;
    std::fprintf(stderr, "headgen: cannot write %s\n", qPrintable(path));
    return false;
}

// Chat-line pictures drawn from shapes rather than letters.
QImage LineIcon(const QString& name) {
    // Each name draws on a 16×16 image; a name with no branch below returns the image as NewImage
    // made it.
    QImage img = NewImage(16, 16);
    QPainter p(&img);
    Prepare(p);
    // Fills almost the whole square with an unstroked circle. The pen stays off afterwards, so the
    // white symbols drawn over it have no outline unless a branch sets a pen.
    auto disc = [&](QColor c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    };
    if (name == "system") {
        disc(QColor("#E74C3C"));
        p.setBrush(Qt::white);
        // Exclamation mark centred on x 8: a bar from y 3 to 10 and a dot from 11 to 13.
        p.drawRoundedRect(QRectF(7, 3, 2, 7), 1, 1);
        p.drawEllipse(QRectF(7, 11, 2, 2));
    } else if (name == "notice") {
        disc(QColor("#27AE60"));
        p.setBrush(Qt::white);
        QPainterPath horn;
        horn.moveTo(4, 6.5);
        horn.lineTo(7, 6.5);
        horn.lineTo(11, 4);
        horn.lineTo(11, 12);
        horn.lineTo(7, 9.5);
        horn.lineTo(4, 9.5);
        horn.closeSubpath();
        p.drawPath(horn);
    } else if (name == "mic") {
        disc(QColor("#3498DB"));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(6, 3, 4, 7), 2, 2);
        p.setPen(QPen(Qt::white, 1.2));
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: starting at 180° and sweeping 180° traces
        // the lower half, a cradle below the mic head.
        p.drawArc(QRectF(4.5, 5, 7, 7), 180 * 16, 180 * 16);
        p.drawLine(QPointF(8, 12), QPointF(8, 13.5));
    } else if (name == "gift") {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#E0457B"));
        p.drawRoundedRect(QRectF(2, 6, 12, 9), 1.5, 1.5);
        p.setBrush(QColor("#F06292"));
        p.drawRoundedRect(QRectF(1, 4, 14, 3.5), 1, 1);
        p.setBrush(QColor("#FFD54F"));
        // A vertical ribbon down the middle of box and lid, with two ellipses above the lid as the
        // bow.
        p.drawRect(QRectF(7, 4, 2, 11));
        p.drawEllipse(QRectF(3.5, 0.5, 4.5, 4));
        p.drawEllipse(QRectF(8, 0.5, 4.5, 4));
    } else if (name == "broadcast") {
        disc(QColor("#FF8A00"));
        p.setBrush(Qt::white);
        QPainterPath horn;
        horn.moveTo(3, 7);
        horn.lineTo(12, 3.5);
        horn.lineTo(12, 12.5);
        horn.lineTo(3, 9);
        horn.closeSubpath();
        p.drawPath(horn);
    } else if (name == "star") {
        p.setPen(QPen(QColor("#C98B00"), 0.8));
        p.setBrush(QColor("#FFC928"));
        p.drawPath(StarPath(QRectF(0.5, 0.5, 15, 15), 5, 0.45));
    } else if (name == "crown") {
        p.setPen(QPen(QColor("#B07800"), 0.8));
        p.setBrush(QColor("#FFC928"));
        // Reuses the badge crown outline in a 15×12 rect starting at y 2, centring it vertically.
        p.drawPath(ShapePath(Shape::kCrown, QRectF(0.5, 2, 15, 12)));
    }
    return img;
}

}  // namespace

// The QGuiApplication must exist before any text is painted. The exit code is 2 for bad usage, 1
// if any picture failed to write, otherwise 0.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: headgen <program folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString head = root + "/Head";
    // The result is ignored; if the folder cannot be made, each Save fails and reports it.
    QDir().mkpath(head);

    // Fixed level and role badges; the loops below append generated series, and each entry is
    // written both plain and with shine.
    std::vector<Badge> levels = {
        {"lv0", Shape::kCircle, QColor("#BDC3C7"), QColor("#7F8C8D"), "游"},
        {"lv1", Shape::kCircle, QColor("#A3E4D7"), QColor("#148F77"), "普"},
        {"lv64", Shape::kCircle, QColor("#58D68D"), QColor("#1E8449"), "会"},
        {"lv3", Shape::kCircle, QColor("#82E0AA"), QColor("#196F3D"), "高"},
        {"lv1808", Shape::kStar, QColor("#D7A8FF"), QColor("#8E44AD"), ""},
        {"r202", Shape::kCircle, QColor("#48C9B0"), QColor("#117A65"), "副"},
        {"r203", Shape::kCircle, QColor("#FF7675"), QColor("#C0392B"), "主"},
        {"r204", Shape::kCircle, QColor("#74B9FF"), QColor("#1F3A93"), "区"},
        {"r205", Shape::kCrown, QColor("#FFE66D"), QColor("#D4A017"), ""},
        {"r206", Shape::kCrown, QColor("#FFB6D9"), QColor("#E0457B"), ""},
        {"r400", Shape::kShield, QColor("#7DCEA0"), QColor("#1E8449"), "管"},
    };
    const QColor vip[][2] = {{"#F0B27A", "#A04000"}, {"#FFE066", "#C9A000"}, {"#E5E8E8", "#7B8A8B"},
                             {"#85E3FF", "#1F77B4"}, {"#FF9FF3", "#C2185B"}, {"#FF6B6B", "#8B0000"}};
    for (int i = 0; i < 6; ++i)
        levels.push_back({QString("lv%1").arg(272 + 256 * i), Shape::kRounded, vip[i][0], vip[i][1], QString("V%1").arg(i + 1)});
    for (int i = 0; i < 9; ++i) {
        // Hue falls 5 and saturation rises 12 per step, so i 8 gives hue 0 and saturation 236;
        // files run from lv320 to lv2368, labelled 1 to 9.
        const QColor top = QColor::fromHsv(40 - i * 5, 140 + i * 12, 255);
        levels.push_back({QString("lv%1").arg(320 + 256 * i), Shape::kHexagon, top, top.darker(170), QString::number(i + 1)});
    }
    const char* staff[] = {"巡", "客", "官", "运", "超", "站"};
    for (int i = 0; i < 6; ++i) {
        // Hue falls 8 and saturation rises 20 per step, so i 5 gives hue 175 and saturation 220;
        // files run from lv32 to lv1312.
        const QColor top = QColor::fromHsv(215 - i * 8, 120 + i * 20, 255);
        levels.push_back({QString("lv%1").arg(32 + 256 * i), Shape::kShield, top, top.darker(180), QString::fromUtf8(staff[i])});
    }
    // Combined with &= so a failed write clears ok but never skips the remaining pictures.
    bool ok = true;
    for (const auto& b : levels) {
        ok &= Save(Draw(b, 16, false), head + "/" + b.file + ".png");
        ok &= Save(Draw(b, 16, true), head + "/" + b.file + "_s.png");
    }
    // Each character is drawn twice, pink as b<n>_f and blue as b<n>_m for n 1 to 10; the Badge's
    // file stays empty because the name is built here.
    const char* medals[] = {"新", "守", "活", "歌", "人", "富", "贵", "星", "家", "周"};
    for (int i = 0; i < 10; ++i) {
        const QString label = QString::fromUtf8(medals[i]);
        ok &= Save(Draw({"", Shape::kCircle, QColor("#FFB3CF"), QColor("#D81B60"), label}, 16, false),
                   head + QString("/b%1_f.png").arg(i + 1));
        ok &= Save(Draw({"", Shape::kCircle, QColor("#90CAF9"), QColor("#1565C0"), label}, 16, false),
                   head + QString("/b%1_m.png").arg(i + 1));
    }
    // These names must match LineIcon's branches, or the file is written with no symbol drawn.
    for (const char* name : {"system", "notice", "mic", "gift", "broadcast", "star", "crown"})
        ok &= Save(LineIcon(name), head + "/line_" + name + ".png");

    // The program icons go under the program folder itself, not Head; their failure also makes the
    // exit code 1.
    ok &= zv::deploy::WriteProgramIcons(root);
    return ok ? 0 : 1;
}
