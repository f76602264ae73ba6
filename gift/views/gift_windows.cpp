#include "gift/views/gift_windows.h"

#include <QTimer>
#include <QWidget>

#include "gift/views/gift_dialogs.h"

namespace zv {

// One sending window: its logic and its view.
struct GiftWindows::Window {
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

GiftWindows::~GiftWindows() { gifts_.panel().hooks = {}; }

QWidget* GiftWindows::Open() const { return open_ ? open_->view.get() : nullptr; }

void GiftWindows::Show(std::unique_ptr<Window> window) {
    open_ = std::move(window);
    open_->view->ShowDialog(true);
}

std::function<void()> GiftWindows::Closer() {
    // Closing from inside the window's own handler: the window goes once the handler has returned.
    return [this] { QTimer::singleShot(0, owner_, [this] { open_.reset(); }); };
}

void GiftWindows::OpenGroupSend() {
    auto logic = std::make_shared<CWndGroupSendGift>(gifts_.sender(), dialogs_, loop_);
    auto w = std::make_unique<Window>();
    w->view = std::make_unique<GroupSendGiftDialog>(*logic, loop_, skin_, owner_, Closer());
    w->logic = logic;
    Show(std::move(w));
}

void GiftWindows::OpenGiftText(std::uint32_t recipient) {
    auto logic = std::make_shared<CWndSendGiftText>(gifts_.sender(), dialogs_, recipient);
    logic->close = Closer();
    auto w = std::make_unique<Window>();
    w->view = std::make_unique<GiftTextDialog>(*logic, loop_, skin_, owner_, logic->close);
    w->logic = logic;
    Show(std::move(w));
}

void GiftWindows::OpenGlobalGift() {
    auto logic = std::make_shared<CWndSendGlobalGift>(gifts_.sender(), dialogs_);
    logic->close = Closer();
    auto w = std::make_unique<Window>();
    w->view = std::make_unique<GlobalGiftDialog>(*logic, loop_, skin_, owner_, logic->close);
    w->logic = logic;
    Show(std::move(w));
}

void GiftWindows::OpenMultiUser() {
    auto logic = std::make_shared<WndMultiUserGift>(gifts_.sender());
    logic->close = Closer();
    auto w = std::make_unique<Window>();
    w->view = std::make_unique<MultiUserGiftDialog>(*logic, loop_, skin_, owner_, logic->close);
    w->logic = logic;
    Show(std::move(w));
}


}  // namespace zv
