#pragma once
// The gift panel's windows on screen: the panel's hooks open the sending
// windows (one of each at a time, a new one replacing the old) over the
// room, and a window's close or send drops it.
#include <QObject>
#include <functional>
#include <memory>

#include "config/skin/skin_resources.h"
#include "gift/room/room_gifts.h"
#include "platform/dialogs.h"

class QWidget;

namespace zv {

class GiftWindows {
public:
    GiftWindows(RoomGifts& gifts, IDialogs& dialogs, MessageLoop& loop, const SkinResources& skin, QWidget* owner);
    ~GiftWindows();

    void OpenGroupSend();
    void OpenGiftText(std::uint32_t recipient);
    void OpenGlobalGift();
    void OpenMultiUser();
    // The open window, if any (tests and screenshots).
    QWidget* Open() const;

private:
    struct Window;
    template <typename View, typename Logic>
    void Show(std::shared_ptr<Logic> logic, std::function<void()> close);
    template <typename View, typename Logic>
    void ShowClosing(std::shared_ptr<Logic> logic);
    std::function<void()> Closer();

    RoomGifts& gifts_;
    IDialogs& dialogs_;
    MessageLoop& loop_;
    const SkinResources& skin_;
    QWidget* owner_;
    std::unique_ptr<Window> open_;
};

}  // namespace zv
