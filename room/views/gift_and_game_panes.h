#pragma once
// CGiftAndGamePanes: the room's gift-and-game pane, one tab per page ("礼 物",
// "游 戏") along its top and the chosen page below.
#include <QWidget>
#include <vector>

namespace zv {

class CGiftAndGamePanes final : public QWidget {
public:
    explicit CGiftAndGamePanes(QWidget* parent);

    // Adds a page under `title`; the first one added is shown.
    void AddPane(const QString& title, QWidget* page);
    void ShowPane(int index);
    int CurrentPane() const { return current_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    static constexpr int kTabHeight = 28, kTabWidth = 72;
    struct Pane {
        QString title;
        QWidget* page;
    };
    std::vector<Pane> panes_;
    int current_ = 0;
};

}  // namespace zv
