// The skin on a screen of twice the density (run with QT_SCALE_FACTOR=2): the
// assembled program skin has an "@2x" picture for every single-frame picture,
// and drawing takes its pixels 1:1 instead of doubling the 1x ones.
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include "config/skin/skin_draw.h"
#include "config/skin/skin_resources.h"

namespace zv {
namespace {

struct SharpSkin : ::testing::Test {
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "config_skin_sharp_test";
        static char* argv[] = {name, nullptr};
        static auto* app = new QGuiApplication(argc, argv);  // kept: Qt's exit-time teardown is not ours
        ASSERT_GE(app->devicePixelRatio(), 2.0) << "run with QT_SCALE_FACTOR=2";
    }
    SharpSkin() { LoadSkinFiles(skin, std::getenv("ZV_PROGRAM_DIR"), "Skin"); }
    ~SharpSkin() override { skin.images.Clear(); }
    SkinResources skin;
};

TEST_F(SharpSkin, EveryPictureOfTheLoginAndDialogsHasItsDensePair) {
    for (int id : {10000, 10003, 10009, 10016, 10017, 20001, 20005, 20006, 20015}) {
        const CResImg* img = skin.images.ById(id);
        ASSERT_NE(img, nullptr) << id;
        ASSERT_NE(img->Sharp(), nullptr) << id;
        EXPECT_EQ(img->Sharp()->size(), img->Frame().size() * 2) << id;
    }
}

TEST_F(SharpSkin, DenseTargetsTakeTheDensePixels) {
    const CResImg* banner = skin.images.ById(10000);
    ASSERT_NE(banner, nullptr);
    const QSize logical = banner->Frame().size();
    for (int ratio : {1, 2}) {
        QImage target(logical * ratio, QImage::Format_ARGB32_Premultiplied);
        target.setDevicePixelRatio(ratio);
        target.fill(Qt::black);
        {
            QPainter p(&target);
            DrawResImg(p, *banner, QRect(QPoint(0, 0), logical));
        }
        const QImage& expected = ratio == 2 ? *banner->Sharp() : banner->Frame();
        const QImage want = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int differing = 0;
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) differing += target.pixel(x, y) != want.pixel(x, y);
        EXPECT_EQ(differing, 0) << "ratio " << ratio;
    }
}

}  // namespace
}  // namespace zv
