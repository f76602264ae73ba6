#pragma once
// The user list on screen: the three tabs on a pane header, then the rows of
// the shown tab (only the visible ones are painted), a scroll bar, the hover
// popup and the context menus. Rules stay in CWndUserList.
#include <QWidget>

#include "app/views/skin_host.h"
#include "room/user_list/wnd_user_list.h"

class QScrollBar;

namespace zv {

class UserListView final : public QWidget {
public:
    static constexpr int kTabHeight = 30;
    static constexpr int kRowHeight = 24;

    UserListView(CWndUserList& list, const LevelTable& levels, MessageLoop& loop, const SkinResources& skin,
                 QWidget* parent);
    ~UserListView() override;

    void Refresh();
    // The row under a point of the widget, -1 when none.
    int RowAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    QRect ListArea() const;
    void PlaceTabs();
    void DrawRow(QPainter& p, const ListRow& row, const QRect& r, bool selected, bool hovered) const;
    void DrawUser(QPainter& p, const RoomUser& user, QRect r) const;
    void DrawChannel(QPainter& p, const ChannelRow& channel, const QRect& r) const;
    QColor NameColour(const RoomUser& user) const;
    void ShowMenu(int index, QPoint global);
    void UpdateHover(QPoint at);

    CWndUserList& list_;
    const LevelTable& levels_;
    SkinHost host_;
    QScrollBar* scroll_ = nullptr;
    int hovered_ = -1;
};

}  // namespace zv
