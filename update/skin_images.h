#pragma once
#include <QImage>
#include <QString>

// The window's two skin images: "Skin/Update_bk.png" and
// "Skin/Update_progres.png" (empty bar above, filled bar below). When a
// deployment ships none, the same pictures are drawn here.
struct SkinImages {
    QImage background;
    QImage progress;

    static SkinImages Load(const QString& folder);
    static QImage DrawBackground();
    static QImage DrawProgress();
};
