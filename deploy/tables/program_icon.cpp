/*
 * Draws the program icon at each listed size, saves each as a themed PNG, and packs all of them
 * into one multi-image icon.ico. Qt's ico writer is used once per image, and IconFile lifts the
 * 16-byte directory entry and the picture bytes out of each result. It then rebuilds one file: a
 * header counting every image, then all entries with their offsets rewritten, then the picture
 * data in the same order. WriteProgramIcons runs ProgramIcon and then IconFile, and reports any
 * failed directory, PNG, conversion or write as false.
 */
#include "deploy/tables/program_icon.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QtEndian>

#include "tools/skingen/skin_paint.h"

namespace zv::deploy {
namespace {

// The largest size is 256, the most an icon directory entry can describe.
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
// Sizes of the icon header (reserved, type, count) and of one directory entry in the ICO format.
constexpr int kDirHeader = 6, kDirEntry = 16;

// Qt writes one image per .ico file; its entry and picture data are what a
// multi-image file lists side by side.
QByteArray SingleIcon(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    // Returns empty on failure; IconFile rejects any result too short to hold a header and one
    // entry.
    return writer.write(image) ? bytes : QByteArray();
}

}  // namespace

QImage ProgramIcon(int size) {
    QImage img = skingen::NewImage(size, size);
    QPainter p(&img);
    skingen::Prepare(p);
    // Larger icons keep a 6% margin (3.84 px at 64); below 32 px only half a pixel, so the tile
    // fills almost all of a small icon.
    const qreal inset = size >= 32 ? size * 0.06 : 0.5;
    const QRectF tile(inset, inset, size - 2 * inset, size - 2 * inset);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, skingen::palette::kBrandLight);
    fill.setColorAt(1, skingen::palette::kBrand);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(tile, tile.width() * 0.22, tile.width() * 0.22);
    const QPointF c = tile.center();
    // A right-pointing triangle sized from s, 20% of the tile: the tip is 1.25s right of centre
    // and the back corners 0.8s left and 1.15s above and below. At 64 px the tile is 56.32 wide
    // and s is about 11.26.
    const qreal s = tile.width() * 0.2;
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({c + QPointF(-s * 0.8, -s * 1.15), c + QPointF(s * 1.25, 0), c + QPointF(-s * 0.8, s * 1.15)}));
    return img;
}

QByteArray IconFile(const std::vector<QImage>& images) {
    std::vector<QByteArray> singles;
    for (const QImage& image : images) {
        QByteArray one = SingleIcon(image);
        // One failed conversion makes the whole result empty.
        if (one.size() < kDirHeader + kDirEntry) return {};
        singles.push_back(std::move(one));
    }
    QByteArray header(kDirHeader, '\0'), entries, data;
    qToLittleEndian<quint16>(1, header.data() + 2);  // type: icon
    qToLittleEndian<quint16>(quint16(singles.size()), header.data() + 4);
    // The first picture starts after the header and every entry: for seven images, 6 + 7×16 = 118.
    quint32 offset = quint32(kDirHeader + kDirEntry * singles.size());
    for (const QByteArray& one : singles) {
        QByteArray entry = one.mid(kDirHeader, kDirEntry);
        // Bytes 8–11 of an entry hold the picture's length and 12–15 its offset in the single
        // file. Only the offset is replaced; width, height and the other fields are kept as Qt
        // wrote them.
        const quint32 start = qFromLittleEndian<quint32>(entry.constData() + 12);
        const quint32 length = qFromLittleEndian<quint32>(entry.constData() + 8);
        qToLittleEndian<quint32>(offset, entry.data() + 12);
        entries += entry;
        // Pictures are appended in entry order, so each offset is the previous one plus the
        // previous length.
        data += one.mid(int(start), int(length));
        offset += length;
    }
    return header + entries + data;
}

bool WriteProgramIcons(const QString& programDir) {
    std::vector<QImage> images;
    bool ok = true;
    for (int size : kSizes) {
        images.push_back(ProgramIcon(size));
        const QString themed = QString("%1/icons/hicolor/%2x%2/apps").arg(programDir).arg(size);
        // mkpath runs first and, through &&, the PNG is saved only if the folder exists.
        ok &= QDir().mkpath(themed) && images.back().save(themed + "/zorvik.png");
    }
    const QByteArray ico = IconFile(images);
    QFile file(programDir + "/icon.ico");
    // Short-circuiting means icon.ico is not opened when a PNG failed or the packed data is empty;
    // a short write also counts as failure.
    return ok && !ico.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(ico) == ico.size();
}

}  // namespace zv::deploy
