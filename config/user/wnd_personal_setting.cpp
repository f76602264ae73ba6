/*
 * Holds the personal-settings window's page state and carries out OK. Open copies the host's
 * profile and UserEnv into the page structs through Fill, the view edits those structs directly,
 * and clicks arrive in OnMessage as UM_VIRBTN_CLICK ids. OK checks every page before it applies
 * any of them. Profile and password changes go to the server through the host, while system and
 * room choices go into UserEnv and the host. Close always clears typed passwords and the bank
 * fields, whether it is reached by OK, cancel or close.
 */
#include "config/user/wnd_personal_setting.h"

#include "config/skin/vir_button.h"
#include "config/user/profile_rules.h"
#include "config/user/vest_colour_table.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// Passwords are compared and sent as at most 14 UTF-16 units. The nickname and signature caps are
// code-page bytes, one below the terminator-inclusive limits in profile_rules.
constexpr std::size_t kPasswordChars = 14;
constexpr std::size_t kNicknameBytes = 31, kSignatureBytes = 63;

// The room page's boxes and the UserEnv fields they show, in page order.
constexpr std::array<bool UserEnv::*, 9> kRoomFields = {
    &UserEnv::shiledpublicchat, &UserEnv::shiledprivatechat, &UserEnv::hideautoreply,
    &UserEnv::shiledtmpuserchat, &UserEnv::shiledinoutmsg, &UserEnv::shiledgiftonsmallspeaker,
    &UserEnv::shiledgiftshow, &UserEnv::shiledgifteffectsound, &UserEnv::autopenprimic};

// True when bit 0x20 is set or the level equals one of the five listed codes; the result feeds
// profile.vestEnabled.
bool VestColourAllowed(std::uint32_t level) {
    return (level & 0x20) != 0 || level == 1552 || level == 1600 || level == 1856 || level == 2112 || level == 2368;
}

}  // namespace

std::u16string UserInfoRequestSentLine(const std::filesystem::path& programDirectory) {
    // The tip icon is addressed with this platform's separators so the view can load it.
    const std::u16string folder = Utf8ToWide(programDirectory.generic_string());
    return u"<CODE><IMG align=absMiddle src=\"" + folder +
           u"/Skin/room/ts.png\"><FONT face=\"宋体\" color=\"#00FF00\"><FONT color=green>"
           u"上传用户信息请求已发送，等待服务器回应。</FONT></FONT></CODE><BR>";
}

const std::array<const char16_t*, 9> CWndPersonalSetting::kRoomBoxCaptions = {
    u"屏蔽公聊信息", u"屏蔽私聊信息", u"屏蔽自动回复", u"屏蔽游客文字", u"屏蔽用户进出房间信息",
    u"我送的礼物不上广播和跑道显示", u"屏蔽礼物的滚动显示效果", u"屏蔽礼物的flash效果和道具声音", u"自动观看私麦视频"};

const std::array<const char16_t*, kPageCount> CWndPersonalSetting::kPageCaptions = {
    u"个人设置", u"系统设置", u"房间设置", u"视频设置", u"修改个人密码", u"修改银行密码", u"银行存取款"};

CWndPersonalSetting::CWndPersonalSetting(MessageLoop& loop, IDialogs& dialogs, IPersonalSettingHost& host,
                                         UserEnv& env, const std::filesystem::path& programDirectory)
    : loop_(loop), dialogs_(dialogs), host_(host), env_(env), programDirectory_(programDirectory),
      window_(loop.CreateWindow(*this)) {}

CWndPersonalSetting::~CWndPersonalSetting() { loop_.DestroyWindow(window_); }

void CWndPersonalSetting::Open(WindowId owner, int page) {
    // A second Open while the window is visible keeps the current page and unsaved edits rather
    // than refilling them.
    if (visible_) return;
    owner_ = owner;
    // Out-of-range pages fall back to the profile page, e.g. 7 or -1 opens page 0.
    page_ = (page >= 0 && page < kPageCount) ? page : kPageProfile;
    Fill();
    visible_ = true;
    if (view_) {
        view_->Refresh();
        view_->ShowWindow(true);
    }
}

void CWndPersonalSetting::Fill() {
    const OwnProfile own = host_.Profile();
    profile.nickname = ToWide(own.nickname);
    profile.signature = ToWide(own.signature);
    profile.userId = own.userId;
    // Any gender value other than 1 shows as 0.
    profile.gender = own.gender == 1 ? 1 : 0;
    // A colour not in the table selects entry 0.
    profile.vestIndex = VestColourIndex(own.vestColor);
    profile.vestEnabled = VestColourAllowed(own.level);

    system.autorun = env_.autorun;
    // Only mode 2 shows as automatic login; ApplySystem writes 2 or 0 back.
    system.autoLogin = host_.RememberMode() == 2;

    // Copied by position, so kRoomFields[i], room.boxes[i] and kRoomBoxCaptions[i] must stay in
    // the same order.
    for (std::size_t i = 0; i < kRoomFields.size(); ++i) room.boxes[i] = env_.*kRoomFields[i];

    // Every opening starts with the password switch off and empty fields; enabled is then set from
    // the kind of login.
    password = PasswordPage{};
    password.enabled = !host_.IsGuestLogin();
    host_.FillVideoPage();
    host_.ResetBankPages();
}

LResult CWndPersonalSetting::OnMessage(unsigned msg, WParam wParam, LParam /*lParam*/) {
    if (msg != UM_VIRBTN_CLICK) return 0;
    const unsigned id = static_cast<unsigned>(wParam);
    // Ids 1101..1107 map to pages 0..6, e.g. id 1104 selects page 3.
    if (id >= kIdPageButtonFirst && id < kIdPageButtonFirst + static_cast<unsigned>(kPageCount)) {
        page_ = static_cast<int>(id - kIdPageButtonFirst);
    } else if (id == kIdPasswordSwitch) {
        if (password.enabled) password.change = !password.change;  // a guest's switch does nothing
    } else if (id == kIdUploadHead) {
        if (auto file = dialogs_.OpenFile(window_, u"上传头像", u"图像文件 (*.png *.jpg *.jpeg *.bmp *.gif)")) {
            host_.OpenHeadUpload(*file);
        }
    } else if (id == kIdSettingOk) {
        // No refresh follows. On success Close hides the view; on a failed check the error box has
        // been shown, and ValidatePassword refreshes on its own when it clears fields.
        OnOk();
        return 1;
    } else if (id == kIdSettingCancel || id == kIdSettingClose) {
        Close();
        return 1;
    } else {
        // Unknown ids are reported as unhandled (0) and trigger no refresh.
        return 0;
    }
    if (view_) view_->Refresh();
    return 1;
}

void CWndPersonalSetting::Error(const std::u16string& text) { dialogs_.MessageBox(window_, text, u"错误", MB_OK | MB_ICONERROR); }

bool CWndPersonalSetting::ValidateProfile() {
    if (auto message = CheckNickname(profile.nickname)) {
        Error(*message);
        return false;
    }
    if (auto message = CheckSignature(profile.signature)) {
        Error(*message);
        return false;
    }
    return true;
}

bool CWndPersonalSetting::ValidatePassword() {
    if (!password.change) return true;
    // The typed old password is cut to 14 units and compared, in code-page bytes, with the
    // password sent at login.
    const std::string old = ToCodePage(std::u16string_view(password.oldPassword).substr(0, kPasswordChars));
    if (old != host_.Profile().loginPassword) {
        Error(u"当前密码不正确, 请重新输入");
        return false;
    }
    // Only the first 14 units count, so two entries that differ after that still match.
    if (password.newPassword.substr(0, kPasswordChars) != password.confirmPassword.substr(0, kPasswordChars)) {
        // Both new fields are emptied and shown empty before the message box appears.
        password.newPassword.clear();
        password.confirmPassword.clear();
        if (view_) view_->Refresh();
        Error(u"两次输入的新密码不一样, 请重新输入");
        return false;
    }
    return true;
}

void CWndPersonalSetting::OnOk() {
    // Checks run in the order profile, password, bank and stop at the first failure, so nothing is
    // applied unless all of them pass.
    if (!ValidateProfile() || !ValidatePassword() || !host_.ValidateBankPages()) return;
    // With level 0 only the video page is applied; the profile, system, room, password and bank
    // edits are dropped.
    if (host_.Profile().level != 0) {
        ApplyProfile();
        ApplySystem();
        ApplyRoom();
        if (password.change) ApplyPassword();
        host_.ApplyBankPages();
    }
    host_.ApplyVideoPage();
    Close();
}

void CWndPersonalSetting::Close() {
    visible_ = false;
    password = PasswordPage{};  // typed passwords do not outlive the window
    host_.ResetBankPages();
    if (view_) view_->ShowWindow(false);
}

void CWndPersonalSetting::ApplyProfile() {
    const auto roomId = host_.RoomNumber();
    // Outside a room no request can be sent, so profile edits are dropped without a message.
    if (!roomId) return;
    const OwnProfile own = host_.Profile();
    UserInfoUpdate update;
    update.roomId = *roomId;
    update.ownId = own.userId;
    // The modulo keeps the index inside the table, e.g. 17 picks entry 1.
    update.vestColor = VestColourTable[static_cast<std::size_t>(profile.vestIndex) % VestColourTable.size()].value;
    update.gender = static_cast<std::uint8_t>(profile.gender);
    update.nickname = CodePageCut(profile.nickname, kNicknameBytes);
    update.signature = CodePageCut(profile.signature, kSignatureBytes);
    // The cut code-page bytes are compared with the stored profile; when all four fields are
    // equal, nothing is sent and no line is added.
    if (update.nickname == own.nickname && update.signature == own.signature && update.vestColor == own.vestColor &&
        update.gender == static_cast<std::uint8_t>(own.gender)) {
        return;
    }
    host_.SendUpdateUserInfo(update);
    host_.AppendPrivateLine(UserInfoRequestSentLine(programDirectory_));
}

void CWndPersonalSetting::ApplySystem() {
    // The host is called only when the state changes; its bool result is not used.
    if (system.autorun && !env_.autorun) {
        env_.autorun = true;
        host_.SetStartWithSystem(true);
    } else if (!system.autorun && env_.autorun) {
        env_.autorun = false;
        host_.SetStartWithSystem(false);
    }
    // A guest login keeps its remember mode, so only autorun is applied.
    if (host_.IsGuestLogin()) return;
    const std::uint32_t mode = host_.RememberMode();
    // Turning automatic login off writes 0, not whatever mode was set before it became 2.
    if (system.autoLogin && mode != 2) host_.SetRememberMode(2);
    else if (!system.autoLogin && mode == 2) host_.SetRememberMode(0);
}

void CWndPersonalSetting::ApplyRoom() {
    for (std::size_t i = 0; i < kRoomFields.size(); ++i) env_.*kRoomFields[i] = room.boxes[i];
}

void CWndPersonalSetting::ApplyPassword() {
    const auto roomId = host_.RoomNumber();
    if (!roomId) return;
    PasswordChange change;
    change.roomId = *roomId;
    change.ownId = host_.Profile().userId;
    // The old password sent is the one from login, not the typed one; ValidatePassword has already
    // checked that they agree within 14 units.
    change.oldPassword = host_.Profile().loginPassword;
    change.newPassword = ToCodePage(std::u16string_view(password.newPassword).substr(0, kPasswordChars));
    host_.SendChangePassword(change);
    host_.AppendSlotLine(8, u"修改密码请求已发送!");
}

}  // namespace zv
