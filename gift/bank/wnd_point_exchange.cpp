/*
 * Backs the points-exchange dialog. Open prefills the edit with all the own points. Confirm checks
 * the privilege and then the amount before it sends one exchange request and closes the window.
 */
#include "gift/bank/wnd_point_exchange.h"

#include "gift/bank/bank_dialog.h"
#include "room/user_list/privilege_check.h"

namespace zv {
namespace {

constexpr int kExchangePrivilege = 13;

}  // namespace

void CWndPointExchange::Open() {
    points = PointsText();
    visible_ = true;
    Changed();
}

void CWndPointExchange::Close() {
    visible_ = false;
    Changed();
}

std::u16string CWndPointExchange::PointsText() const { return BankNumber(room_.users.Own().points); }

std::u16string CWndPointExchange::RateText() const {
    return u"兑换率为：" + BankNumber(room_.env.config.duihuan) + u"%";
}

void CWndPointExchange::Confirm() {
    const RoomUser& own = room_.users.Own();
    if (!HasPrivilege(room_.env.privileges, kExchangePrivilege, own)) {
        AppendTipLine(room_, u"对不起,您没有兑换积分的权限,VIP以上用户有使用积分兑换功能的权限,请升级到VIP。");
        return;
    }
    // Having no points at all ends Confirm quietly, with no message.
    if (own.points == 0) return;
    const long long value = ReadBankNumber(points);
    // The accepted range is 1 to the own points: with 300 points, 300 passes and 301 is refused.
    if (value <= 0 || value > static_cast<long long>(own.points)) {
        BankError(room_, u"要兑换的积分不能小于等于0且不能大于当前积分, 请重新输入！");
        return;
    }
    room_.env.handler.SendExchangePoints(room_.info.roomId, own.userId, static_cast<std::uint32_t>(value));
    AppendTipLine(room_, u"兑换积分请求已发送，等待服务器回应。");
    // The window closes right after sending; the next Open refills the edit with the then-current
    // points.
    Close();
}

void CWndPointExchange::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
