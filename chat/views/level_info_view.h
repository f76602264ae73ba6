#pragma once
// The level chart ("等级说明"): the picture Skin/levelInfo.png of the program
// folder in a window of its size.
#include <QDialog>

namespace zv {

class LevelInfoView final : public QDialog {
public:
    LevelInfoView(const QString& programFolder, QWidget* parent);
};

}  // namespace zv
