// Screenshots of the tests' windows, saved under <build>/screenshots/ for a
// person to look at.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdlib>

namespace zv::testing {

inline QString ScreenshotPath(const QString& name) {
    const QString dir = QString::fromLocal8Bit(std::getenv("ZV_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

// Lets pending paints run, then saves what the widget shows.
inline void SaveScreenshot(QWidget& widget, const QString& name) {
    QApplication::processEvents();
    const QPixmap shot = widget.grab();
    ASSERT_FALSE(shot.isNull()) << name.toStdString();
    ASSERT_TRUE(shot.save(ScreenshotPath(name))) << name.toStdString();
}

}  // namespace zv::testing
