/*
 * Opens the gift panel's sending windows in answer to the panel's hooks and keeps at most one
 * open. Each Open builds the logic object, then its dialog view over that logic, and stores both
 * in open_, replacing any window already there. Closing goes through Closer, which drops open_ on
 * a later turn of the event loop.
 */
#include "gift/views/gift_windows.h"

#include <QTimer>
#include <QWidget>

#include "gift/views/gift_dialogs.h"

namespace zv {

// One sending window: its logic and its view.
struct GiftWindows::Window {
    // The logic's type is erased; the view refers to it, and since logic is declared first it is
    // destroyed after the view.
    std::shared_ptr<void> logic;
    std::unique_ptr<BankDialogView> view;
};

GiftWindows::GiftWindows(RoomGifts& gifts, IDialogs& dialogs, MessageLoop& loop, const SkinResources& skin,
                         QWidget* owner)
    : gifts_(gifts), dialogs_(dialogs), loop_(loop), skin_(skin), owner_(owner) {
    GiftPanelHooks& hooks = gifts_.panel().hooks;
    hooks.openGroupSend = [this] { OpenGroupSend(); };
    hooks.openGiftText = [this](std::uint32_t id) { OpenGiftText(id); };
    hooks.openGlobalGift = [this] { OpenGlobalGift(); };
    hooks.openMultiUser = [this] { OpenMultiUser(); };
}

// Emptying the hooks stops the panel from calling into this object once it is gone.
GiftWindows::~GiftWindows() { gifts_.panel().hooks = {}; }

QWidget* GiftWindows::Open() const { return open_ ? open_->view.get() : nullptr; }

std::function<void()> GiftWindows::Closer() {
    // Closing from inside the window's own handler: the window goes once the handler has returned.
    return [this] { QTimer::singleShot(0, owner_, [this] { open_.reset(); }); };
}

template <typename View, typename Logic>
void GiftWindows::Show(std::shared_ptr<Logic> logic, std::function<void()> close) {
    auto w = std::make_unique<Window>();
    w->view = std::make_unique<View>(*logic, loop_, skin_, owner_, std::move(close));
    w->logic = std::move(logic);
    // Assigning open_ destroys any previous window before the new one is shown.
    open_ = std::move(w);
    open_->view->ShowDialog(true);
}

// The windows that close themselves after a send get the same closer as their close button.
template <typename View, typename Logic>
void GiftWindows::ShowClosing(std::shared_ptr<Logic> logic) {
    logic->close = Closer();
    Show<View>(logic, logic->close);
}

void GiftWindows::OpenGroupSend() {
    // Group send gets a closer only for its view; its logic is given no close of its own.
    Show<GroupSendGiftDialog>(std::make_shared<CWndGroupSendGift>(gifts_.sender(), dialogs_, loop_), Closer());
}

void GiftWindows::OpenGiftText(std::uint32_t recipient) {
    ShowClosing<GiftTextDialog>(std::make_shared<CWndSendGiftText>(gifts_.sender(), dialogs_, recipient));
}

void GiftWindows::OpenGlobalGift() {
    ShowClosing<GlobalGiftDialog>(std::make_shared<CWndSendGlobalGift>(gifts_.sender(), dialogs_));
}

void GiftWindows::OpenMultiUser() { ShowClosing<MultiUserGiftDialog>(std::make_shared<WndMultiUserGift>(gifts_.sender())); }

}  // namespace zv
