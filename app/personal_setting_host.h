#pragma once
// What the personal-settings window asks of the client: the logged-in user,
// the remembered login, the joined room's connection and chat, autostart and
// the head-picture upload window.
#include "config/user/wnd_personal_setting.h"
#include "media/video/wnd_video_setting.h"

namespace zv {

class AppContext;
class CWndRoom;

class PersonalSettingHost final : public IPersonalSettingHost {
public:
    PersonalSettingHost(AppContext& app, CWndRoom& room);

    OwnProfile Profile() const override;
    bool IsGuestLogin() const override;
    std::uint32_t RememberMode() const override;
    void SetRememberMode(std::uint32_t mode) override;
    std::optional<std::uint32_t> RoomNumber() const override;
    void SendUpdateUserInfo(const UserInfoUpdate& update) override;
    void SendChangePassword(const PasswordChange& change) override;
    void AppendPrivateLine(const std::u16string& html) override;
    void AppendSlotLine(int slot, const std::u16string& text) override;
    bool SetStartWithSystem(bool on) override;
    // An unreadable file opens nothing.
    void OpenHeadUpload(const std::filesystem::path& picture) override;
    void FillVideoPage() override { videoPage.Fill(); }
    void ApplyVideoPage() override { videoPage.Apply(); }

    // The camera page (its view is placed by the program).
    CWndVideoSetting videoPage;
    // The bank pages belong to the room's bank.
    bool ValidateBankPages() override;
    void ApplyBankPages() override;
    void ResetBankPages() override;

private:
    AppContext& app_;
    CWndRoom& room_;
};

}  // namespace zv
