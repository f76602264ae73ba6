/*
 * Routes the room's money events to the own user's record and the bank windows. Balance and bank
 * events are dropped unless they name the own user; otherwise they update the own RoomUser and
 * tell the page that shows the value. Password events are read by their kind byte. Gift events
 * feed the history that the detail window lists. Each balance change ends in BalancesChanged,
 * which reports all three values and marks the room changed.
 */
#include "gift/bank/room_bank.h"

#include <cstring>

#include "net/scramble.h"
#include "platform/code_page.h"
#include "room/session/copy_read.h"

namespace zv {
namespace {

// Values of the kind byte at offset 4 of event 112's copy.
constexpr std::uint8_t kLoginPasswordKind = 1, kBankPasswordKind = 2;
// Size of the scrambled password field. The text is read from its first 31 bytes only, so at most
// 31 bytes come out.
constexpr std::size_t kPasswordField = 32;

}  // namespace

// history_ is declared before detail_, so it already exists when detail_ is given a reference to
// it.
CRoomBank::CRoomBank(RoomContext& room)
    : room_(room), deposit_(room), password_(room), cheque_(room), points_(room), detail_(history_, room.users.Own()) {}

void CRoomBank::OnPointExchangeButton() {
    if (IsGuest()) room_.SystemLine(u" 对不起, 游客不能使用积分兑换功能. 赶紧去注册一个会员吧! ");
    else points_.Open();
}

void CRoomBank::OnDetailButton() {
    if (IsGuest()) room_.SystemLine(u" 对不起, 游客不能使用消费明细功能. 赶紧去注册一个会员吧! ");
    else detail_.Open();
}

void CRoomBank::Reset() {
    history_.Clear();
    cheque_.Close();
    points_.Close();
    detail_.Close();
    deposit_.Reset();
    password_.Reset();
}

void CRoomBank::OnJoined() {
    deposit_.BalanceChanged();
    BalancesChanged();
}

// Event 25 from offset 12: u32, userId, coins, points, u32.
void CRoomBank::OnBalance(const std::uint8_t* copy) {
    RoomUser& own = room_.users.Own();
    // Offsets count from the start of the copy: 4 is the userId, and 8 and 12 are coins and
    // points.
    if (CopyAt<std::uint32_t>(copy, 4) != own.userId) return;
    own.coins = CopyAt<std::uint32_t>(copy, 8);
    own.points = CopyAt<std::uint32_t>(copy, 12);
    points_.PointsChanged();
    BalancesChanged();
}

// Event 125 from offset 12: userId, u32, bankBalance, coins.
void CRoomBank::OnBank(const std::uint8_t* copy) {
    RoomUser& own = room_.users.Own();
    if (CopyAt<std::uint32_t>(copy, 0) != own.userId) return;
    // Offset 4 is skipped. The bank balance is at 8 and the coins are at 12.
    own.bankBalance = CopyAt<std::uint32_t>(copy, 8);
    own.coins = CopyAt<std::uint32_t>(copy, 12);
    deposit_.BalanceChanged();
    BalancesChanged();
}

// Event 112 from offset 12: u32, kind, the new password (scrambled, 32 bytes).
void CRoomBank::OnPasswordChanged(const std::uint8_t* copy) {
    // A kind other than 1 or 2 is ignored, and no line is shown.
    if (copy[4] == kBankPasswordKind) {
        room_.SystemLine(u"修改银行密码成功!");
    } else if (copy[4] == kLoginPasswordKind) {
        std::uint8_t field[kPasswordField];
        std::memcpy(field, copy + 5, sizeof field);
        // The field is unscrambled in a local array, so the event's copy is left as it came.
        UnscrambleField(field, sizeof field);
        if (onLoginPasswordChanged) onLoginPasswordChanged(std::string(FieldText(field, sizeof field - 1)));
        room_.SystemLine(u"修改密码成功!");
    }
}

void CRoomBank::OnPasswordFailed() { room_.SystemLine(u"修改密码失败!"); }

void CRoomBank::OnGift(const std::uint8_t* copy) {
    const RoomUser& own = room_.users.Own();
    // The time comes from clock, so tests can fix it. An entry is kept only when the own user is
    // sender or recipient and the record's first u32 matches the current room.
    auto entry = ReadGiftHistoryEntry(copy, sizeof(GiftRecord), own.userId, clock());
    if (entry && CopyAt<std::uint32_t>(copy, 0) == room_.info.roomId) history_.Add(std::move(*entry));
}

void CRoomBank::BalancesChanged() {
    const RoomUser& own = room_.users.Own();
    if (onBalances) onBalances({own.coins, own.bankBalance, own.points});
    room_.Changed();
}

}  // namespace zv
