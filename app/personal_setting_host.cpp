/*
 * Implements the personal-settings window's host interface by reaching into the app context and
 * the room window. Profile and login data come from the current user and the saved login, server
 * requests go through the room handler, chat lines go into the room's line list, and the bank and
 * camera pages are driven through their owners. The camera page is built in the constructor with
 * callbacks that hold references to the app and the room, so both must outlive this object.
 */
#include "app/personal_setting_host.h"

#include <QImage>
#include <QString>
#include <cstring>

#include "app/app_context.h"
#include "app/wnd_login.h"
#include "chat/chat_html.h"
#include "config/user/autostart.h"
#include "room/window/wnd_room.h"

namespace zv {

// Both lambdas capture by reference: the head callback passes the chosen picture straight to the
// head uploader, and the camera callback reads the room state at call time, not at construction.
PersonalSettingHost::PersonalSettingHost(AppContext& app, CWndRoom& room)
    : videoPage(app.loop, app.userEnv, nullptr,
                {.useAsHead = [&app](const QImage& picture) { app.headUploader.Open(picture); },
                 .cameraChanged =
                     [&room] {
                         // Outside a room the choice waits for the next room's start.
                         media::IMediaSwitches* switches = room.video().Switches();
                         if (room.InRoom() && switches) switches->CameraChanged();
                     }}),
      app_(app), room_(room) {}

OwnProfile PersonalSettingHost::Profile() const {
    const CurrentUser& user = app_.currentUser;
    const auto& password = user.loginPassword;
    // The stored password is a fixed-size buffer that need not end in a zero, so strnlen stops at
    // the first zero or at the buffer's end; "abc" followed by zeros in a 16-byte buffer gives
    // "abc", and a full buffer gives all 16 bytes.
    return {user.userId, user.level, user.vestColor, user.gender, user.nickname, user.signature,
            std::string(password.data(), strnlen(password.data(), password.size()))};
}

// Without a login object this reports false rather than asking it.
bool PersonalSettingHost::IsGuestLogin() const { return app_.login && app_.login->guestLogin(); }

std::uint32_t PersonalSettingHost::RememberMode() const { return app_.savedLogin.rememberMode; }

void PersonalSettingHost::SetRememberMode(std::uint32_t mode) {
    app_.savedLogin.rememberMode = mode;
    // The changed login is put at the front of the saved accounts before writing, so the file
    // written next holds the new mode.
    app_.data.savedAccounts.PutFront(app_.savedLogin);
    app_.data.savedAccounts.Write(app_.SavedAccountsPath());
}

std::optional<std::uint32_t> PersonalSettingHost::RoomNumber() const {
    // Before the room is joined there is no number, which callers can tell apart from a room id of
    // 0.
    if (!room_.State().joined) return std::nullopt;
    return room_.context().info.roomId;
}

void PersonalSettingHost::SendUpdateUserInfo(const UserInfoUpdate& u) {
    app_.roomHandler.SendUpdateUserInfo(u.roomId, u.ownId, u.vestColor, u.gender, u.nickname, u.signature);
}

void PersonalSettingHost::SendChangePassword(const PasswordChange& c) {
    app_.roomHandler.SendChangePassword(c.roomId, c.ownId, c.kind, c.oldPassword, c.newPassword);
}

void PersonalSettingHost::AppendPrivateLine(const std::u16string& html) {
    if (!html.empty()) room_.lines().Append({2, kPrivateView, html});
}

void PersonalSettingHost::AppendSlotLine(int slot, const std::u16string& text) {
    RoomContext& room = room_.context();
    // The typed text goes through EscapeChatText before it enters the slot's template with the
    // room folder, because the result is appended as an HTML line.
    AppendPrivateLine(room.env.texts.Format(slot, {room.Folder(), EscapeChatText(text)}));
}

bool PersonalSettingHost::SetStartWithSystem(bool on) {
    // The autostart entry gets the client name and the full path programDirectory/programFileName.
    return zv::SetStartWithSystem(on, app_.config.clientname, app_.config.programDirectory / app_.config.programFileName);
}

void PersonalSettingHost::OpenHeadUpload(const std::filesystem::path& picture) {
    const QImage image(QString::fromStdString(picture.string()));
    if (!image.isNull()) app_.headUploader.Open(image);
}

bool PersonalSettingHost::ValidateBankPages() { return room_.bank().passwordPage().Validate(); }

void PersonalSettingHost::ApplyBankPages() { room_.bank().passwordPage().Apply(); }

// Reset covers the deposit page as well as the password page, while validate and apply only touch
// the password page.
void PersonalSettingHost::ResetBankPages() {
    room_.bank().passwordPage().Reset();
    room_.bank().deposit().Reset();
}

}  // namespace zv
