#pragma once
// "礼物赠收详细" on screen over CWndDetail: the gifts received above, the
// gifts sent below, each a CDetailListCtrl shown as a four-column list.
#include "gift/bank/views/bank_dialog_view.h"

class QTreeWidget;

namespace zv {

class CDetailListCtrl;
class CWndDetail;

class DetailView final : public BankDialogView {
public:
    DetailView(CWndDetail& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~DetailView() override;
    void Refresh();

private:
    QTreeWidget* AddList(const QString& title);

    CWndDetail& logic_;
    QTreeWidget* received_;
    QTreeWidget* sent_;
};

}  // namespace zv
