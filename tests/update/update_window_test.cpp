// The visible window mid-download: its shape, its bar, its keys, dragging, and a screenshot.
#include "auto_update_client_dlg.h"
#include "test_servers.h"
#include "test_support.h"
#include "update_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The slow location keeps the single file mid-download long enough to check the window's size, its
// cut corners, the status line, the bar and Esc.
TEST(UpdateWindow, ShowsTheDownloadMidwayAndClosesOnEscWithoutRestarting) {
    EnsureApplication();
    NginxServer nginx;
    ASSERT_TRUE(nginx.Running());
    QTemporaryDir dir;
    // 160 KiB at 48 KiB a second takes about 3.3 s, so the percentage can be caught between 30 and
    // 90.
    const QByteArray body(160 * 1024, 'z');  // the /slow/ location sends 48 KiB a second
    nginx.Put("ClientUpdate/UpdateList.xml",
              UpdateListXml({{QStringLiteral("zorvik"), nginx.Url("slow/zorvik"), nginx.Put("slow/zorvik", body), body.size()}}));
    LaunchValues values;
    values.productName = QStringLiteral("截图产品");
    values.listUrl = nginx.Url("ClientUpdate/UpdateList.xml");
    RecordingShell shell;
    // RecordingShell keeps any restart in its restarted list instead of starting a program; these
    // tests expect that list empty.
    CAutoUpdateClientDlg dialog(values, dir.path(), shell);
    UpdateWindow window(dialog, SkinImages::Load(dir.path()));
    ASSERT_TRUE(dialog.Init());
    window.show();
    EXPECT_EQ(window.size(), QSize(347, 270));
    // The mask leaves out the corner pixel but covers (3,3), so the window's corners are cut away.
    EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(window.mask().contains(QPoint(3, 3)));
    ASSERT_TRUE(PumpUntil([&] { return dialog.StatusText().startsWith(QStringLiteral("正在更新文件")) && dialog.FilePercent() >= 30 && dialog.FilePercent() < 90; }));
    EXPECT_EQ(dialog.StatusText(), QStringLiteral("正在更新文件：zorvik"));
    EXPECT_LT(dialog.FilePercent(), 100);

    const SkinImages skin = SkinImages::Load(dir.path());
    // The fraction of all bytes received, used below to find the bar's filled edge.
    const double f = double(dialog.BytesReceivedTotal()) / dialog.TotalBytes();
    const QImage shot = window.grab().toImage();
    const QString out = qEnvironmentVariable("ZV_BINARY_DIR") + "/screenshots";
    QDir().mkpath(out);
    EXPECT_TRUE(shot.save(out + "/update_window.png"));
    // The status line is drawn in its colour inside its rectangle.
    bool textColour = false;
    // Looks in the status rectangle for any pixel within 30 of red 102 and blue 208.
    for (int x = 32; x < 310 && !textColour; ++x)
        for (int y = 182; y < 200 && !textColour; ++y)
            textColour = qAbs(shot.pixelColor(x, y).blue() - 208) < 30 && qAbs(shot.pixelColor(x, y).red() - 102) < 30;
    EXPECT_TRUE(textColour);
    // The bar: the empty upper half at (30,158), the filled lower half over its left part f wide.
    const int w = skin.progress.width(), half = skin.progress.height() / 2, filled = int(f * w);
    ASSERT_TRUE(filled > 4 && filled < w - 4) << f;
    for (int x : {2, filled - 2, filled + 2, w - 3})
        EXPECT_EQ(shot.pixel(30 + x, 158 + half / 2), skin.progress.pixel(x, (x < filled ? half : 0) + half / 2)) << x;

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &esc);
    EXPECT_TRUE(dialog.Finished());
    EXPECT_TRUE(shell.restarted.isEmpty());
    // Closing cut the download short, so the client file was never put in place.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/zorvik"));
}

TEST(UpdateWindow, DragsRefusesMinimisingAndClosesOnEnter) {
    EnsureApplication();
    QTemporaryDir dir;
    RecordingShell shell;
    // Default launch values and no Init: the window runs without any download.
    CAutoUpdateClientDlg dialog(LaunchValues{}, dir.path(), shell);
    UpdateWindow window(dialog, SkinImages::Load(dir.path()));
    window.move(100, 100);
    window.show();

    window.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(window.isMinimized());

    const QPoint start = window.pos();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 60), QPointF(start + QPoint(50, 60)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QMouseEvent drag(QEvent::MouseMove, QPointF(50, 60), QPointF(start + QPoint(80, 20)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drag);
    // The press was 50,60 into the window and the pointer moved to 80,20 from the old corner, so
    // the window follows by 30 right and 40 up.
    EXPECT_EQ(window.pos(), start + QPoint(30, -40));

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(dialog.Finished());
    EXPECT_TRUE(shell.restarted.isEmpty());
}

}  // namespace
