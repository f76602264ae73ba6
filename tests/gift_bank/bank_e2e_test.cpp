// Two clients in a room of the reference servers move real money: deposits and
// withdrawals between purse and bank, a bank password change, a cheque from one
// to the other and a points exchange, each balance the server's; the spending
// detail lists the cheque on both sides, and the next login reports what the
// room charged. The bank's windows are then shown over that data and saved as
// screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "config/views/wnd_personal_setting_view.h"
#include "app/views/skin_host.h"
#include "config/skin/vir_button.h"
#include "gift/bank/bank_dialog.h"
#include "gift/bank/views/bank_views.h"
#include "gift/bank/views/cheque_view.h"
#include "gift/bank/views/detail_view.h"
#include "gift/bank/views/point_exchange_view.h"
#include "tests/gift_bank/bank_server_fixture.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

constexpr std::uint32_t kRich = 10003, kOther = 10002;

QApplication& App() {
    static int argc = 1;
    static char arg0[] = "gift_bank_e2e_test";
    static char* argv[] = {arg0, nullptr};
    // Kept to the end: destroying it in the exit handlers crashes inside Qt.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

std::optional<std::u16string> GiftNames(std::uint32_t id) {
    if (id == 250) return u"支票";
    return std::nullopt;
}

using BankE2E = BankServerFixture;

TEST_F(BankE2E, MoneyMovesByTheServersAmountsAndTheNextLoginReportsIt) {
    ASSERT_NE(server.roomPort(0), 0);
    Client rich(loop, kRich, "fortune888", "金币大亨");
    Client other(loop, kOther, "summer2026", "夏日微风");
    Enter(rich, kRich);
    Enter(other, kRich);
    ASSERT_TRUE(loop.RunUntil([&] { return rich.Lists(kOther); }));
    // The user record as the login left it.
    rich.app->currentUser.level = 320;
    rich.app->currentUser.nickname = ToCodePage(u"金币大亨");
    std::strncpy(rich.app->currentUser.loginPassword.data(), "fortune888", 31);
    CRoomBank& bank = rich.room().bank();
    const RoomUser& me = rich.room().users().Own();
    ASSERT_EQ(me.coins, 5000000u);
    ASSERT_EQ(me.bankBalance, 2000000u);

    // Deposit, withdrawal, and a wrong password that changes nothing.
    struct Step {
        const char16_t *password, *amount;
        std::uint32_t coins, bank;
    } steps[] = {
        {u"480957", u"1000000", 4000000, 3000000},
        {u"480957", u"-500000", 4500000, 2500000},
        {u"123456", u"100", 4500000, 2500000},
    };
    for (const Step& s : steps) {
        bank.deposit().password = s.password;
        bank.deposit().amount = s.amount;
        bank.deposit().Confirm();
        const RoomUser& own = NextBalances(rich);
        EXPECT_EQ(own.coins, s.coins);
        EXPECT_EQ(own.bankBalance, s.bank);
        EXPECT_EQ(bank.deposit().BalanceText(), u"欢迎使用银行, 您当前的存款 " + BankNumber(s.bank) + u" 金币");
    }
    EXPECT_TRUE(rich.dialogs.shown.empty());

    // A new bank password: the old one no longer opens the bank.
    CWndBankPwdSetting& page = bank.passwordPage();
    page.FlipSwitch();
    page.oldPassword = u"480957";
    page.newPassword = page.confirmPassword = u"银行密码9";
    ASSERT_TRUE(page.Validate());
    page.Apply();
    ASSERT_TRUE(loop.RunUntil([&] { return rich.HasLine(u"修改银行密码成功!"); }));
    bank.deposit().password = u"480957";
    bank.deposit().amount = u"-100";
    bank.deposit().Confirm();
    EXPECT_EQ(NextBalances(rich).bankBalance, 2500000u);
    bank.deposit().password = u"银行密码9";
    bank.deposit().amount = u"-100";
    bank.deposit().Confirm();
    EXPECT_EQ(NextBalances(rich).bankBalance, 2499900u);

    // A cheque of 150 ten-thousands to the other, who hears his new purse.
    bank.OpenCheque(kOther, ToCodePage(u"夏日微风"));
    bank.cheque().amount = u"150";
    bank.cheque().Send();
    EXPECT_FALSE(bank.cheque().visible());
    ASSERT_TRUE(loop.RunUntil([&] { return other.room().users().Own().coins == 1500800u; }));
    ASSERT_TRUE(loop.RunUntil([&] { return me.coins == 4500100u - 1500000u; }));

    // Points: 300 of 1000 become coins at the server's rate.
    bank.OnPointExchangeButton();
    EXPECT_EQ(bank.pointExchange().points, u"1000");
    bank.pointExchange().points = u"300";
    bank.pointExchange().Confirm();
    EXPECT_EQ(NextBalances(rich).points, 700u);
    EXPECT_EQ(me.coins, 3000100u + 3000u);

    // And one back: each side has sent and received.
    other.room().bank().OpenCheque(kRich, ToCodePage(u"金币大亨"));
    other.room().bank().cheque().Send();  // the amount it opens with: 100
    ASSERT_TRUE(loop.RunUntil([&] { return me.coins == 3003100u + 1000000u; }));
    EXPECT_EQ(other.room().users().Own().coins, 500800u);

    // The cheques in both spending details.
    bank.detail().SetGiftNames(GiftNames);
    other.room().bank().detail().SetGiftNames(GiftNames);
    bank.OnDetailButton();
    other.room().bank().OnDetailButton();
    ASSERT_EQ(bank.detail().Sent().Rows().size(), 1u);
    EXPECT_EQ(bank.detail().Sent().Rows()[0].party, u"夏日微风(10002)");
    EXPECT_EQ(bank.detail().Sent().Rows()[0].count, u"150");
    ASSERT_EQ(bank.detail().Received().Rows().size(), 1u);
    EXPECT_EQ(bank.detail().Received().Rows()[0].party, u"夏日微风(10002)");
    EXPECT_EQ(bank.detail().Received().Rows()[0].count, u"100");
    ASSERT_EQ(other.room().bank().detail().Received().Rows().size(), 1u);
    EXPECT_EQ(other.room().bank().detail().Received().Rows()[0].party, u"金币大亨(10003)");
    EXPECT_EQ(other.room().bank().detail().Sent().Rows().size(), 1u);
    // The application's user record follows the room.
    EXPECT_EQ(rich.app->currentUser.coins, me.coins);
    EXPECT_EQ(rich.app->currentUser.bankBalance, me.bankBalance);

    // A new login password through the personal settings: the next login needs it.
    CWndPersonalSetting& settingsLogic = rich.frame().personalSetting();
    settingsLogic.Open(0, kPageLoginPassword);
    loop.Send(settingsLogic.Window(), UM_VIRBTN_CLICK, kIdPasswordSwitch, 0);
    settingsLogic.password.oldPassword = u"fortune888";
    settingsLogic.password.newPassword = settingsLogic.password.confirmPassword = u"fortune999";
    loop.Send(settingsLogic.Window(), UM_VIRBTN_CLICK, kIdSettingOk, 0);
    ASSERT_TRUE(loop.RunUntil([&] { return rich.HasLine(u"修改密码成功!"); }));
    EXPECT_TRUE(rich.dialogs.shown.empty());
    EXPECT_EQ(std::string(rich.app->joinParams.loginPassword.data()), "fortune999") << "reconnects use it";

    // The windows over this data.
    App();
    QApplication::setFont(UiFont(12));
    SkinResources skin;
    LoadSkinFiles(skin, ProgramDir(), "Skin");
    QWidget owner;
    owner.resize(1000, 700);
    auto* settings = new CWndPersonalSettingView(loop, rich.frame().personalSetting(), skin, &owner);
    const BankViews views = InstallBankViews(bank, *settings, loop, skin, &owner);
    CWndPersonalSetting& personal = rich.frame().personalSetting();
    // The room's "银 行" button: a guest is told in the room, a member gets the deposit page.
    other.app->currentUser.level = 0;  // the user record a guest login leaves
    loop.Send(other.room().Window(), WM_COMMAND, IDC_ROOM_BANK, 0);
    EXPECT_FALSE(other.frame().personalSetting().IsVisible());
    EXPECT_TRUE(other.HasLine(u" 对不起, 游客不能使用个人设置功能. 赶紧去注册一个会员吧! "));
    loop.Send(rich.room().Window(), WM_COMMAND, IDC_ROOM_BANK, 0);
    ASSERT_TRUE(personal.IsVisible());
    EXPECT_EQ(personal.Page(), kPageBank);
    // Enter in the amount field moves the money and leaves the window open.
    bank.deposit().password = u"银行密码9";
    bank.deposit().amount = u"1000";
    bank.deposit().BalanceChanged();
    QLineEdit* amountEdit = nullptr;
    for (QLineEdit* edit : settings->findChildren<QLineEdit*>())
        if (edit->text() == QStringLiteral("1000")) amountEdit = edit;
    ASSERT_NE(amountEdit, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(amountEdit, &enter);
    EXPECT_EQ(NextBalances(rich).bankBalance, 2500900u);
    EXPECT_TRUE(personal.IsVisible());
    bank.deposit().amount = u"50000";
    bank.deposit().BalanceChanged();
    SaveScreenshot(*settings, "bank_deposit_page");
    loop.Send(personal.Window(), UM_VIRBTN_CLICK, kIdPageButtonFirst + kPageBankPassword, 0);
    page.oldPassword = u"银行密码9";
    page.newPassword = page.confirmPassword = u"c0ffee";
    page.FlipSwitch();
    SaveScreenshot(*settings, "bank_password_page");
    loop.Send(personal.Window(), UM_VIRBTN_CLICK, kIdSettingCancel, 0);
    EXPECT_FALSE(page.change) << "closing the settings forgets the typed passwords";
    EXPECT_TRUE(page.oldPassword.empty());
    bank.OpenCheque(kOther, ToCodePage(u"夏日微风"));
    SaveScreenshot(*views.cheque, "bank_cheque");
    bank.cheque().Close();
    bank.OnPointExchangeButton();
    SaveScreenshot(*views.pointExchange, "bank_point_exchange");
    bank.pointExchange().Close();
    bank.OnDetailButton();
    for (QTreeWidget* list : views.detail->findChildren<QTreeWidget*>()) EXPECT_EQ(list->topLevelItemCount(), 1);
    SaveScreenshot(*views.detail, "bank_detail");
    bank.detail().Close();

    // The next login reports the server's balances.
    const std::uint32_t coins = me.coins, inBank = me.bankBalance, points = me.points;
    loop.Send(rich.frame().Window(), UM_LEAVE_ROOM, 0, 0);
    const CurrentUser& next = LogIn(u"10003", u"fortune999");
    EXPECT_EQ(next.userId, kRich);
    EXPECT_EQ(next.coins, coins);
    EXPECT_EQ(next.bankBalance, inBank);
    EXPECT_EQ(next.points, points);
}

}  // namespace
}  // namespace zv::testing
