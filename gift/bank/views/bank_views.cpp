/*
 * Wires the bank logic held by CRoomBank to its Qt views. The password and deposit pages go to the
 * settings window under their page ids. The three dialogs are created over owner and returned so
 * the caller can reach them.
 */
#include "gift/bank/views/bank_views.h"

#include "config/views/wnd_personal_setting_view.h"
#include "gift/bank/room_bank.h"
#include "gift/bank/views/bank_pwd_page.h"
#include "gift/bank/views/cheque_view.h"
#include "gift/bank/views/deposit_page.h"
#include "gift/bank/views/detail_view.h"
#include "gift/bank/views/point_exchange_view.h"

namespace zv {

BankViews InstallBankViews(CRoomBank& bank, CWndPersonalSettingView& settings, MessageLoop& loop,
                      const SkinResources& skin, QWidget* owner) {
    settings.SetExternalPage(kPageBankPassword, new BankPwdPage(bank.passwordPage()));
    settings.SetExternalPage(kPageBank, new DepositPage(bank.deposit()));
    return {new ChequeView(bank.cheque(), loop, skin, owner), new PointExchangeView(bank.pointExchange(), loop, skin, owner),
            new DetailView(bank.detail(), loop, skin, owner)};
}

}  // namespace zv
