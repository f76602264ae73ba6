#pragma once
// The games panel on screen: the group tabs along the top and the shown
// group's icon cells below, drawn from the skin (cells 3320 and 3321) with
// each game's picture from the program folder's gameItem folder.
#include <QPixmap>
#include <QElapsedTimer>
#include <QWidget>
#include <filesystem>
#include <map>

#include "config/skin/skin_resources.h"
#include "lobby/games/wnd_game_list.h"

namespace zv {

class GameListView final : public QWidget {
public:
    GameListView(CWndGameList& logic, const SkinResources& skin, const std::filesystem::path& programDirectory,
                 QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;

private:
    static constexpr int kTabHeight = 26, kMargin = 6;
    QRect TabRect(int index) const;
    QRect ListRect() const;
    void DrawCell(QPainter& p, const QRect& cell, const GameEntry& game, bool hot) const;

    CWndGameList& logic_;
    const SkinResources& skin_;
    std::map<int, QPixmap> icons_;  // by game id, loaded once
    QElapsedTimer clock_;
};

}  // namespace zv
