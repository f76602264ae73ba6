#pragma once
// CWndPointExchange, "积分兑换": shows the own points and the configured
// rate and asks the server to exchange a number of points. What the points
// become is the server's; the window shows only the own record.
#include <functional>
#include <string>

#include "room/session/room_context.h"

namespace zv {

class CWndPointExchange {
public:
    explicit CWndPointExchange(RoomContext& room) : room_(room) {}

    // Shows the window with "兑换积分：" prefilled with the own points.
    void Open();
    void Close();
    bool visible() const { return visible_; }

    std::u16string PointsText() const;  // the own points
    std::u16string RateText() const;    // "兑换率为：%d%%"

    // The view edits this.
    std::u16string points;

    void Confirm();
    // The own points changed: the view shows them.
    void PointsChanged() { Changed(); }

    std::function<void()> onChanged;

private:
    void Changed();

    RoomContext& room_;
    bool visible_ = false;
};

}  // namespace zv
