/*
 * Runs the 房间群刷 window's logic. BuildList fills rows with the room users of the chosen class, the
 * caller ticks rows, and OnSend turns every ticked row into one queued SendGift. A window timer
 * registered with the MessageLoop drains the queue: each WM_TIMER sends up to kPerTick entries,
 * and the timer is killed once the queue is empty. The order of rows is the order the dialog
 * shows, so Tick takes a dialog row index.
 */
#include "gift/send/wnd_group_send_gift.h"

#include <algorithm>

#include "chat/text_format.h"
#include "gift/send/gift_count.h"
#include "gift/send/recipient_class.h"
#include "platform/code_page.h"
#include "room/user_list/privilege_check.h"

namespace zv {

CWndGroupSendGift::CWndGroupSendGift(CGiftSender& sender, IDialogs& dialogs, MessageLoop& loop)
    : sender_(sender), dialogs_(dialogs), loop_(loop) {
    // The window is what receives the queue timer's WM_TIMER in OnMessage.
    window_ = loop_.CreateWindow(*this);
    const auto& list = sender_.catalogue().GroupList(kGroupSendList);
    // With an empty group-send list, giftId stays 0, which OnSend rejects as "no gift chosen".
    if (!list.empty()) giftId = list.front();
    BuildList();
}

// The window goes with the object, and so do any entries still in queue_.
CWndGroupSendGift::~CWndGroupSendGift() { loop_.DestroyWindow(window_); }

void CWndGroupSendGift::BuildList() {
    RoomContext& room = sender_.room();
    const RoomUser& own = room.users.Own();
    rows.clear();
    room.users.ForEach([&](const RoomUser& u) {
        // Level-0 users never appear, whatever the class.
        if (u.userId == own.userId || u.level == 0 || !InRecipientClass(recipientClass, u)) return;
        // Invisible users are listed only when the own user holds kPrivSeeInvisible over them.
        if (u.Has(kInvisible) && !HasPrivilegeOver(room.env.privileges, kPrivSeeInvisible, &own, &u)) return;
        // Each new row starts ticked or not according to selectAll, so a rebuild discards earlier
        // per-row ticks.
        rows.push_back({u.userId, FormatText(u"%s(%u)", {u.nicknameWide, u.userId}), selectAll});
    });
    // Sorted by user id, so the same users always come out in the same row order.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.userId < b.userId; });
}

void CWndGroupSendGift::SetClass(int value) {
    recipientClass = value;
    BuildList();
}

void CWndGroupSendGift::SetSelectAll(bool on) {
    selectAll = on;
    for (Row& r : rows) r.ticked = on;
}

void CWndGroupSendGift::Tick(std::size_t row, bool on) {
    // Out-of-range row indexes are ignored.
    if (row < rows.size()) rows[row].ticked = on;
}

int CWndGroupSendGift::TickedUsers() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.ticked; }));
}

std::int64_t CWndGroupSendGift::TotalCoins() const {
    const GiftEntry* g = sender_.catalogue().FindGift(giftId);
    // Example: a count of 10, 3 ticked users and a price of 100 give 3000. An unknown gift is
    // priced at 0, and a negative count is clamped to 0 below.
    const std::int64_t total = TypedNumber(countText) * TickedUsers() * (g ? g->price : 0);
    return total > 0 ? total : 0;
}

std::u16string CWndGroupSendGift::GiftLabel() const {
    const GiftEntry* g = sender_.catalogue().FindGift(giftId);
    return FormatText(u"礼物名称：%s", {g ? g->name : std::u16string()});
}

std::u16string CWndGroupSendGift::UsersLabel() const { return FormatText(u"总计人数：%d", {TickedUsers()}); }
std::u16string CWndGroupSendGift::CoinsLabel() const {
    return u"总计金币：" + Utf8ToWide(std::to_string(TotalCoins()));  // 64 bits
}

void CWndGroupSendGift::OnSend() {
    // The confirmation comes first, before the gift and count are checked. Cancel leaves
    // everything unchanged.
    if (dialogs_.MessageBox(window_, u"请您检查下赠送的用户和总计金币是否正确！", u"提示", MB_OKCANCEL) != IDOK)
        return;
    if (!sender_.catalogue().FindGift(giftId)) {
        dialogs_.MessageBox(window_, u"请选择礼物！", u"提示", MB_OK);
        return;
    }
    const std::int64_t count = TypedNumber(countText);
    // Unlike the gift panel, a bad count is refused here instead of becoming 1. Valid counts are 1
    // to 99999.
    if (count < 1 || count > kMaxCount) {
        dialogs_.MessageBox(window_, u"赠送礼物数量非法！", u"错误", MB_OK | MB_ICONERROR);
        return;
    }
    // The broadcast choice is read once, at confirmation, for the whole batch.
    const bool broadcast = sender_.ShowOnBroadcast();
    for (const Row& r : rows)
        if (r.ticked) queue_.push_back({r.userId, giftId, static_cast<std::uint32_t>(count), broadcast});
    // Sending again while gifts are still queued appends to the same queue.
    if (!queue_.empty()) loop_.SetTimer(window_, kQueueTimer, kTickMs);
    // This reads the environment's remembernum directly; this window has no count lock of its own.
    if (!sender_.room().env.userEnv.remembernum) countText = u"1";
}

void CWndGroupSendGift::SendSome() {
    // Example: 25 ticked users go out as 10, 10 and 5 on three ticks, about 150 ms in all, and the
    // third tick kills the timer.
    for (std::size_t i = 0; i < kPerTick && !queue_.empty(); ++i) {
        const Pending p = queue_.front();
        queue_.pop_front();
        // An entry popped here is gone whatever SendGift decides; nothing is retried.
        sender_.SendGift(p.showOnBroadcast, p.userId, p.giftId, p.count, {}, kSendInRoom);
    }
    if (queue_.empty()) loop_.KillTimer(window_, kQueueTimer);
}

LResult CWndGroupSendGift::OnMessage(unsigned msg, WParam wParam, LParam) {
    // Other messages and other timer ids are ignored, and 0 is returned for every message.
    if (msg == WM_TIMER && wParam == kQueueTimer) SendSome();
    return 0;
}

}  // namespace zv
