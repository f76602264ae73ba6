#pragma once
// CWndBankPwdSetting: the page that changes the bank password. Its edits
// work only while the "修改银行密码" switch is on; the personal-settings
// window validates and applies it with its other pages.
#include <functional>
#include <string>

#include "room/session/room_context.h"

namespace zv {

class CWndBankPwdSetting {
public:
    explicit CWndBankPwdSetting(RoomContext& room) : room_(room) {}

    // The view edits these.
    bool change = false;
    std::u16string oldPassword, newPassword, confirmPassword;

    // Switch off and every field empty: typed passwords do not outlive the window.
    void Reset();
    void FlipSwitch();
    // With the switch on: the boxes for an empty old password or a differing
    // confirmation, clearing the fields concerned. True when it may be applied.
    bool Validate();
    // With the switch on and in a room: sends both digests and says so.
    void Apply();

    std::function<void()> onChanged;

private:
    void Changed();

    RoomContext& room_;
};

}  // namespace zv
