/*
 * Shows CWndDetail's two CDetailListCtrl lists as four-column QTreeWidgets, the received list
 * above the sent one. Each onChanged rebuilds both widgets from scratch through Fill, then shows
 * or hides the dialog to match the logic. The dialog has only its close button, wired to Close.
 */
#include "gift/bank/views/detail_view.h"

#include <array>

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "gift/bank/wnd_detail.h"

namespace zv {
namespace {

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

// Headers are read from the control each time and every row is recreated, so rows from an earlier
// opening never linger.
void Fill(QTreeWidget* list, const CDetailListCtrl& ctrl) {
    QStringList headers;
    for (const std::u16string& c : ctrl.Columns()) headers << Q(c);
    list->setHeaderLabels(headers);
    list->clear();
    for (const DetailRow& row : ctrl.Rows()) {
        auto* item = new QTreeWidgetItem(QStringList{Q(row.gift), Q(row.party), Q(row.count), Q(row.time)});
        // Column 2 holds the count, right-aligned like a number.
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        list->addTopLevelItem(item);
    }
    list->setCurrentIndex({});  // nothing picked until the user picks it
}

}  // namespace

DetailView::DetailView(CWndDetail& logic, MessageLoop& loop, const SkinResources& skin, QWidget* owner)
    : BankDialogView(owner, loop, skin, QSize(520, 470), QStringLiteral("礼物赠收详细"),
                     {u"", nullptr, [&logic] { logic.Close(); }}),
      logic_(logic) {
    received_ = AddList(QStringLiteral("接收礼物"));
    sent_ = AddList(QStringLiteral("赠送礼物"));
    logic_.onChanged = [this] { Refresh(); };
}

DetailView::~DetailView() { logic_.onChanged = nullptr; }

QTreeWidget* DetailView::AddList(const QString& title) {
    auto* heading = new QLabel(title);
    heading->setProperty("role", "heading");
    body()->addWidget(heading);
    auto* list = new QTreeWidget;
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnCount(4);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    list->header()->setStretchLastSection(true);
    // Starting widths for the gift, party and count columns; the time column takes the rest
    // through the stretched last section.
    for (int column = 0; column < 3; ++column) list->setColumnWidth(column, std::array{110, 170, 70}[std::size_t(column)]);
    // Both lists get stretch 1, so they share the spare height equally.
    body()->addWidget(list, 1);
    return list;
}

void DetailView::Refresh() {
    Fill(received_, logic_.Received());
    Fill(sent_, logic_.Sent());
    ShowDialog(logic_.visible());
}

}  // namespace zv
