#pragma once
// The sending windows on screen: group send ("房间群刷"), a gift with a
// message, the world gift and the multi-recipient gift. Each shows its
// logic's fields and forwards the user's choices; the logic decides.
#include <memory>

#include "gift/bank/views/bank_dialog_view.h"
#include "gift/send/wnd_group_send_gift.h"
#include "gift/send/wnd_multi_user_gift.h"
#include "gift/send/wnd_send_gift_text.h"
#include "gift/send/wnd_send_global_gift.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace zv {

class GroupSendGiftDialog final : public BankDialogView {
public:
    GroupSendGiftDialog(CWndGroupSendGift& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner,
                        std::function<void()> close);
    void Refresh();

private:
    void FillUsers();
    CWndGroupSendGift& logic_;
    QListWidget* users_;
    QLabel* gift_;
    QLabel* total_;
    QLabel* coins_;
};

class GiftTextDialog final : public BankDialogView {
public:
    GiftTextDialog(CWndSendGiftText& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner,
                   std::function<void()> close);
};

class GlobalGiftDialog final : public BankDialogView {
public:
    GlobalGiftDialog(CWndSendGlobalGift& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner,
                     std::function<void()> close);
};

class MultiUserGiftDialog final : public BankDialogView {
public:
    MultiUserGiftDialog(WndMultiUserGift& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner,
                        std::function<void()> close);
};

}  // namespace zv
