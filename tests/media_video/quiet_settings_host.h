#pragma once
// A personal-settings host for screens of the camera page: a member in room
// 8001 whose requests go nowhere.
#include "config/user/wnd_personal_setting.h"

namespace zv::testing {

struct QuietHost final : IPersonalSettingHost {
    OwnProfile Profile() const override { return {.userId = 10001, .level = 64, .nickname = "xinghe"}; }
    bool IsGuestLogin() const override { return false; }
    std::uint32_t RememberMode() const override { return 1; }
    void SetRememberMode(std::uint32_t) override {}
    std::optional<std::uint32_t> RoomNumber() const override { return 8001; }
    void SendUpdateUserInfo(const UserInfoUpdate&) override {}
    void SendChangePassword(const PasswordChange&) override {}
    void AppendPrivateLine(const std::u16string&) override {}
    void AppendSlotLine(int, const std::u16string&) override {}
    bool SetStartWithSystem(bool) override { return true; }
    void OpenHeadUpload(const std::filesystem::path&) override {}
};

}  // namespace zv::testing
