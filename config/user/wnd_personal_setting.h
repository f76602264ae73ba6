#pragma once
// The personal-settings window's logic: seven page buttons, the profile,
// system, room and login-password pages, OK / cancel / close. The video and
// bank pages belong to their own windows and are reached through the host.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "config/user/user_env.h"
#include "platform/dialogs.h"
#include "platform/window_runtime.h"

namespace zv {

enum PersonalSettingPage : int {
    kPageProfile = 0, kPageSystem = 1, kPageRoom = 2, kPageVideo = 3, kPageLoginPassword = 4,
    kPageBankPassword = 5, kPageBank = 6, kPageCount = 7,
};

// Control ids the view reports (page buttons through UM_VIRBTN_CLICK).
enum PersonalSettingControl : unsigned {
    kIdSettingOk = 1, kIdSettingCancel = 2, kIdSettingClose = 3,
    kIdPageButtonFirst = 1101,  // 1101..1107: page 0..6
    kIdUploadHead = 1120,
    kIdPasswordSwitch = 1130,
};

// The own profile as the window needs it (from CurrentUser).
struct OwnProfile {
    std::uint32_t userId = 0;
    std::uint32_t level = 0;  // level code; 0 is a guest
    std::uint32_t vestColor = 0;
    std::int8_t gender = 0;          // 0 female, 1 male
    std::string nickname;            // code page
    std::string signature;           // code page
    std::string loginPassword;       // code page, as sent at login
};

struct UserInfoUpdate {
    std::uint32_t roomId = 0;
    std::uint32_t ownId = 0;
    std::uint32_t vestColor = 0;
    std::uint8_t gender = 0;
    std::string nickname;   // code page, at most 31 bytes
    std::string signature;  // code page, at most 63 bytes
};

// The private view's line after a user-information request was sent.
std::u16string UserInfoRequestSentLine(const std::filesystem::path& programDirectory);

struct PasswordChange {
    std::uint32_t roomId = 0;
    std::uint32_t ownId = 0;
    std::uint8_t kind = 1;  // 1 login password
    std::string oldPassword;  // plain; the request builder scrambles
    std::string newPassword;
};

// What the window needs from the rest of the client.
class IPersonalSettingHost {
public:
    virtual OwnProfile Profile() const = 0;
    virtual bool IsGuestLogin() const = 0;
    // SavedLogin's remember mode; setting it also puts SavedLogin at the front
    // of the saved accounts and writes them.
    virtual std::uint32_t RememberMode() const = 0;
    virtual void SetRememberMode(std::uint32_t mode) = 0;
    // The joined room's number, nothing outside a room.
    virtual std::optional<std::uint32_t> RoomNumber() const = 0;
    virtual void SendUpdateUserInfo(const UserInfoUpdate& update) = 0;
    virtual void SendChangePassword(const PasswordChange& change) = 0;
    // A ready HTML line for the room's private view.
    virtual void AppendPrivateLine(const std::u16string& html) = 0;
    // Text slot `slot` formatted with the program folder and `text`, into the private view.
    virtual void AppendSlotLine(int slot, const std::u16string& text) = 0;
    virtual bool SetStartWithSystem(bool on) = 0;
    virtual void OpenHeadUpload(const std::filesystem::path& picture) = 0;
    // The video and bank pages (their own Parts).
    virtual void FillVideoPage() {}
    virtual void ApplyVideoPage() {}
    virtual bool ValidateBankPages() { return true; }
    virtual void ApplyBankPages() {}
    // Each opening and closing empties the bank pages' fields.
    virtual void ResetBankPages() {}

protected:
    ~IPersonalSettingHost() = default;
};

// The view: shows what the logic holds.
class IPersonalSettingView {
public:
    virtual void ShowWindow(bool visible) = 0;
    virtual void Refresh() = 0;  // page selection, fields, enabled states

protected:
    ~IPersonalSettingView() = default;
};

struct ProfilePage {
    std::u16string nickname;
    std::u16string signature;
    std::uint32_t userId = 0;  // shown read-only
    int gender = 0;
    int vestIndex = 0;
    bool vestEnabled = false;
};

struct SystemPage {
    bool autorun = false;
    bool autoLogin = false;
};

struct RoomPage {
    // In the order of the page: 屏蔽公聊信息 ... 自动观看私麦视频.
    std::array<bool, 9> boxes{};
};

struct PasswordPage {
    bool change = false;
    bool enabled = true;  // false for a guest login
    std::u16string oldPassword, newPassword, confirmPassword;
};

class CWndPersonalSetting final : public IWindowProc {
public:
    static constexpr unsigned kWidth = 580, kHeight = 396;

    CWndPersonalSetting(MessageLoop& loop, IDialogs& dialogs, IPersonalSettingHost& host, UserEnv& env,
                        const std::filesystem::path& programDirectory);
    ~CWndPersonalSetting();

    void SetView(IPersonalSettingView* view) { view_ = view; }
    WindowId Window() const { return window_; }

    // Selects `page`, fills every page from the current values and shows the
    // window; nothing when it is already visible.
    void Open(WindowId owner, int page);
    bool IsVisible() const { return visible_; }
    int Page() const { return page_; }

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

    // The view edits these directly; Refresh shows them.
    ProfilePage profile;
    SystemPage system;
    RoomPage room;
    PasswordPage password;

    static const std::array<const char16_t*, 9> kRoomBoxCaptions;
    static const std::array<const char16_t*, kPageCount> kPageCaptions;

private:
    void Fill();
    void OnOk();
    void Close();
    bool ValidateProfile();
    bool ValidatePassword();
    void ApplyProfile();
    void ApplySystem();
    void ApplyRoom();
    void ApplyPassword();
    void Error(const std::u16string& text);

    MessageLoop& loop_;
    IDialogs& dialogs_;
    IPersonalSettingHost& host_;
    UserEnv& env_;
    const std::filesystem::path& programDirectory_;  // set once the configuration is read
    IPersonalSettingView* view_ = nullptr;
    WindowId window_;
    WindowId owner_ = 0;
    bool visible_ = false;
    int page_ = kPageProfile;
};

}  // namespace zv
