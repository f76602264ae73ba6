/*
 * Builds the level-chart dialog: a label inside a margin-free layout shows Skin/levelInfo.png from
 * the program folder.
 */
#include "chat/views/level_info_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/views/skin_host.h"

namespace zv {

LevelInfoView::LevelInfoView(const QString& programFolder, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("等级说明"));
    setFont(UiFont(12));
    auto* picture = new QLabel(this);
    const QPixmap chart(programFolder + QStringLiteral("/Skin/levelInfo.png"));
    // A missing or unreadable file gives a null pixmap, and the label shows a text note in its
    // place.
    if (chart.isNull()) picture->setText(QStringLiteral("等级说明图片不存在"));
    else picture->setPixmap(chart);
    picture->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
}

}  // namespace zv
