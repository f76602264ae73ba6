#pragma once
// The bank's views in a running client: its two pages go into the personal
// settings window, its dialogs open over `owner`.
#include "config/skin/skin_resources.h"
#include "platform/window_runtime.h"

class QWidget;

namespace zv {

class CRoomBank;
class CWndPersonalSettingView;
class ChequeView;
class DetailView;
class PointExchangeView;

// The dialogs, owned by `owner`.
struct BankViews {
    ChequeView* cheque;
    PointExchangeView* pointExchange;
    DetailView* detail;
};

BankViews InstallBankViews(CRoomBank& bank, CWndPersonalSettingView& settings, MessageLoop& loop,
                      const SkinResources& skin, QWidget* owner);

}  // namespace zv
