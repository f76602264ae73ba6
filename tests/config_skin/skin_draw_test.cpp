// Drawing entries: source rectangles, stretching, and the two three-slice forms.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "config/skin/skin_draw.h"

namespace zv {
namespace {

// A 10 x 1 picture: 3 red cap columns, middle columns 1, 2, 3, 4 (shades of green), 3 blue cap columns.
CResImg Striped() {
    // Column x of the middle strip (x from 3 to 6) holds green 50*(x-2), so the four middle
    // columns read 50, 100, 150, 200 and a test can tell which source column reached each pixel.
    auto picture = std::make_shared<SkinPicture>();
    QImage image(10, 1, QImage::Format_ARGB32);
    for (int x = 0; x < 10; ++x) {
        image.setPixel(x, 0, x < 3 ? qRgb(255, 0, 0) : x >= 7 ? qRgb(0, 0, 255) : qRgb(0, 50 * (x - 2), 0));
    }
    picture->frames.push_back(image);
    CResImg img;
    img.image = picture;
    img.frameCount = 1;
    // Right and bottom are exclusive, so this source rectangle covers all 10 by 1 pixels.
    img.srcRight = 10;
    img.srcBottom = 1;
    return img;
}

QImage Canvas(int w) {
    QImage canvas(w, 1, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    return canvas;
}

// With 3-pixel caps on a 30-wide target, columns 0-2 and 27-29 copy the caps. All 24 columns
// between them take the first middle shade (50), so only one source column is stretched.
TEST(SkinDraw, ThreeSliceStretchKeepsTheCapsAndStretchesOneColumn) {
    const CResImg img = Striped();
    QImage canvas = Canvas(30);
    {
        QPainter p(&canvas);
        DrawThreeSliceStretch(p, img, QRect(0, 0, 30, 1), 3, 3);
    }
    for (int x = 0; x < 30; ++x) {
        const QRgb expected = x < 3 ? qRgb(255, 0, 0) : x >= 27 ? qRgb(0, 0, 255) : qRgb(0, 50, 0);
        EXPECT_EQ(canvas.pixel(x, 0), expected) << x;
    }
}

// A 16-wide target leaves 10 columns between the caps, filled by repeating the four-column middle
// strip unscaled: 1,2,3,4,1,2,3,4,1,2. The right cap then starts at column 13.
TEST(SkinDraw, ThreeSliceRepeatTilesTheMiddleStrip) {
    const CResImg img = Striped();
    QImage canvas = Canvas(16);
    {
        QPainter p(&canvas);
        DrawThreeSliceRepeat(p, img, QRect(0, 0, 16, 1), 3, 3);
    }
    const int middle[] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2};  // 10 columns between the caps
    for (int x = 3; x < 13; ++x) EXPECT_EQ(canvas.pixel(x, 0), qRgb(0, 50 * middle[x - 3], 0)) << x;
    EXPECT_EQ(canvas.pixel(13, 0), qRgb(0, 0, 255));
}

// The caps need 6 columns but only 4 exist; the outer pixels must still show the red left cap and
// the blue right cap.
TEST(SkinDraw, CapsWiderThanTheDestinationNeverOverlap) {
    const CResImg img = Striped();
    QImage canvas = Canvas(4);
    {
        QPainter p(&canvas);
        DrawThreeSliceStretch(p, img, QRect(0, 0, 4, 1), 3, 3);
    }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.pixel(3, 0), qRgb(0, 0, 255));
}

TEST(SkinDraw, SourceRectangleIsClippedToThePictureAndEmptyMeansWhole) {
    CResImg img = Striped();
    img.srcLeft = 7;
    img.srcRight = 500;
    // srcRight 500 is clipped to the picture's width of 10, leaving columns 7 to 9.
    EXPECT_EQ(SourceRect(img), QRect(7, 0, 3, 1));
    img.srcRight = 0;
    // srcRight 0 makes the rectangle empty, and an empty rectangle selects the whole picture
    // regardless of srcLeft.
    EXPECT_EQ(SourceRect(img), QRect(0, 0, 10, 1));
    CResImg none;
    QImage canvas = Canvas(4);
    QPainter p(&canvas);
    // A default CResImg has no picture; the call must return without drawing or crashing.
    DrawResImg(p, none, QRect(0, 0, 4, 1));  // no picture: draws nothing
}

}  // namespace
}  // namespace zv
