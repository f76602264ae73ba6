// The personal-settings window driven as its view would: validation texts,
// what each page applies, and what is sent inside and outside a room.
#include <gtest/gtest.h>

#include "config/skin/vir_button.h"
#include "config/user/profile_rules.h"
#include "config/user/wnd_personal_setting.h"
#include "platform/test_loop.h"

namespace zv {
namespace {

// Each nickname row checks one rule. Length is measured in code-page bytes, at 2 to 30, so 15
// Chinese characters pass and 16 fail.
TEST(ProfileRules, NicknameAndSignatureTable) {
    const std::u16string tooShort = u"名字太短，不能少于2个字符，请重新输入。";
    const std::u16string tooLong = u"名字太长,不能超过30个字符或15个中文，请重新输入。";
    const std::u16string illegal = u"昵称中含有非法字符，请重新输入。";
    const std::u16string sigLong = u"个性签名太长,不能超过60个字符或30个中文，请重新输入。";
    struct Case {
        std::u16string nickname;
        std::optional<std::u16string> expected;
    };
    const Case nicknames[] = {
        {u"ab", std::nullopt},
        {u"a", tooShort},
        {u"", tooShort},
        {std::u16string(15, u'中'), std::nullopt},
        {std::u16string(16, u'中'), tooLong},
        {std::u16string(30, u'a'), std::nullopt},
        {std::u16string(31, u'a'), tooLong},
        {u"小明.", illegal},
        {u"Www小明", std::nullopt},
        {u"www小明", illegal},
        {u"HTTP哥", illegal},
        {u"a\\b", illegal},
        {u"a\"b", illegal},
        {u"a,b", illegal},
        {u"<b>", illegal},
        {u".", tooShort},                             // length is checked before the characters
        {std::u16string(16, u'中') + u".", tooLong},  // and the byte count too
    };
    for (const auto& c : nicknames) EXPECT_EQ(CheckNickname(c.nickname), c.expected) << c.nickname.size();
    // The signature limit falls between 31 and 32 wide characters. An empty signature is accepted.
    EXPECT_EQ(CheckSignature(std::u16string(31, u'签')), std::nullopt);
    EXPECT_EQ(CheckSignature(std::u16string(32, u'签')), sigLong);
    EXPECT_EQ(CheckSignature(u""), std::nullopt);
}

// Records every call made to the host so the tests can check what was sent. SetRememberMode also
// counts its writes, so a test can tell "unchanged" from "rewritten with the same value".
struct FakeHost final : IPersonalSettingHost {
    OwnProfile own;
    bool guest = false;
    std::uint32_t mode = 1;
    int modeWrites = 0;
    std::optional<std::uint32_t> roomId;
    std::vector<UserInfoUpdate> updates;
    std::vector<PasswordChange> passwords;
    std::vector<std::u16string> privateLines;
    std::vector<std::pair<int, std::u16string>> slotLines;
    std::vector<bool> autostart;
    int videoApplied = 0;

    OwnProfile Profile() const override { return own; }
    bool IsGuestLogin() const override { return guest; }
    std::uint32_t RememberMode() const override { return mode; }
    void SetRememberMode(std::uint32_t m) override {
        mode = m;
        ++modeWrites;
    }
    std::optional<std::uint32_t> RoomNumber() const override { return roomId; }
    void SendUpdateUserInfo(const UserInfoUpdate& u) override { updates.push_back(u); }
    void SendChangePassword(const PasswordChange& c) override { passwords.push_back(c); }
    void AppendPrivateLine(const std::u16string& html) override { privateLines.push_back(html); }
    void AppendSlotLine(int slot, const std::u16string& text) override { slotLines.emplace_back(slot, text); }
    bool SetStartWithSystem(bool on) override {
        autostart.push_back(on);
        return true;
    }
    void OpenHeadUpload(const std::filesystem::path&) override {}
    void ApplyVideoPage() override { ++videoApplied; }
};

// wnd is constructed before this body runs. The profile set here reaches the window because the
// tests call Open after construction.
class PersonalSettingTest : public ::testing::Test {
protected:
    PersonalSettingTest() {
        host.own.userId = 10086;
        host.own.level = 0x20;
        host.own.vestColor = 0x009900;
        host.own.gender = 1;
        host.own.nickname = "\xD0\xA1\xC3\xF7";  // 小明 in code page 936
        host.own.signature = "hello";
        host.own.loginPassword = "secret";
    }
    // Drives the window through its control ids with the same click message the view's buttons
    // send.
    void Press(unsigned id) { loop.Send(wnd.Window(), UM_VIRBTN_CLICK, id, 0); }

    TestLoop loop;
    ScriptedDialogs dialogs;
    FakeHost host;
    UserEnv env;
    const std::filesystem::path programDir = "/opt/zv";
    // Declared last, so loop, dialogs, host, env and programDir are all built before the window
    // that holds them.
    CWndPersonalSetting wnd{loop, dialogs, host, env, programDir};
};

TEST_F(PersonalSettingTest, OpenFillsThePagesAndIgnoresASecondOpen) {
    env.autorun = true;
    env.shiledinoutmsg = true;
    env.autopenprimic = true;
    host.mode = 2;
    wnd.Open(0, kPageRoom);
    EXPECT_TRUE(wnd.IsVisible());
    EXPECT_EQ(wnd.Page(), kPageRoom);
    EXPECT_EQ(wnd.profile.nickname, u"小明");
    // The vest colour 0x009900 corresponds to index 3, and remember mode 2 checks autoLogin.
    EXPECT_EQ(wnd.profile.vestIndex, 3);
    EXPECT_TRUE(wnd.profile.vestEnabled);
    EXPECT_EQ(wnd.profile.gender, 1);
    EXPECT_TRUE(wnd.system.autorun && wnd.system.autoLogin);
    // Box 4 mirrors shiledinoutmsg and box 8 mirrors autopenprimic. All the other flags are off.
    EXPECT_EQ(wnd.room.boxes, (std::array<bool, 9>{false, false, false, false, true, false, false, false, true}));
    // A second Open while the window is visible is ignored, so the page stays on room.
    wnd.Open(0, kPageProfile);
    EXPECT_EQ(wnd.Page(), kPageRoom);
    Press(kIdPageButtonFirst + unsigned{kPageLoginPassword});
    EXPECT_EQ(wnd.Page(), kPageLoginPassword);
}

TEST_F(PersonalSettingTest, VestColourIsOfferedOnlyToTheNamedLevels) {
    // Level 0x20 is 32 and 0x120 is 288. Levels 32, 288, 1552 and 2368 get the vest colour, while
    // 16 and 1553 do not.
    for (auto [level, enabled] : {std::pair{0x20u, true}, {0x120u, true}, {1552u, true}, {2368u, true}, {16u, false},
                                  {1553u, false}}) {
        host.own.level = level;
        wnd.Open(0, 0);
        EXPECT_EQ(wnd.profile.vestEnabled, enabled) << level;
        // Cancel closes the window, so the next iteration's Open takes effect instead of being
        // ignored.
        Press(kIdSettingCancel);
    }
}

// A failed check shows a single 错误 dialog before anything is applied. The room box set here never
// reaches env.
TEST_F(PersonalSettingTest, FailedValidationKeepsTheWindowOpenAndApplyNothing) {
    wnd.Open(0, 0);
    wnd.profile.nickname = u"a";
    wnd.room.boxes[0] = true;
    Press(kIdSettingOk);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, u"名字太短，不能少于2个字符，请重新输入。");
    EXPECT_EQ(dialogs.shown[0].caption, u"错误");
    EXPECT_TRUE(wnd.IsVisible());
    EXPECT_FALSE(env.shiledpublicchat);
}

// Checks run in the order nickname, signature, then the password. Each press shows only the first
// failure: signature, then nickname, then signature again, then the password.
TEST_F(PersonalSettingTest, ValidationStopsAtTheFirstFailureProfileFirst) {
    host.roomId = 9;
    wnd.Open(0, kPageLoginPassword);
    Press(kIdPasswordSwitch);
    wnd.password.oldPassword = u"wrong";
    wnd.profile.signature = std::u16string(32, u'签');
    Press(kIdSettingOk);
    wnd.profile.nickname = u"小明,";
    Press(kIdSettingOk);
    wnd.profile.nickname = u"小明";
    Press(kIdSettingOk);
    wnd.profile.signature = u"hello";
    Press(kIdSettingOk);
    std::vector<std::u16string> texts;
    for (const auto& shown : dialogs.shown) texts.push_back(shown.text);
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"个性签名太长,不能超过60个字符或30个中文，请重新输入。",
                                                  u"昵称中含有非法字符，请重新输入。",
                                                  u"个性签名太长,不能超过60个字符或30个中文，请重新输入。",
                                                  u"当前密码不正确, 请重新输入"}));
    EXPECT_TRUE(wnd.IsVisible());
    // Four failed presses send no update and no password change.
    EXPECT_TRUE(host.updates.empty() && host.passwords.empty());
}

// The first two presses change nothing, whether outside or inside room 77, so no update or notice
// line appears.
TEST_F(PersonalSettingTest, UnchangedProfileSendsNothingAndChangedOneSendsInsideARoomOnly) {
    wnd.Open(0, 0);
    Press(kIdSettingOk);  // outside a room
    host.roomId = 77;
    wnd.Open(0, 0);
    Press(kIdSettingOk);  // unchanged
    EXPECT_TRUE(host.updates.empty());
    EXPECT_TRUE(host.privateLines.empty());
    wnd.Open(0, 0);
    wnd.profile.signature = u"新签名";
    wnd.profile.vestIndex = 1;
    wnd.profile.gender = 0;
    Press(kIdSettingOk);
    ASSERT_EQ(host.updates.size(), 1u);
    EXPECT_EQ(host.updates[0].roomId, 77u);
    EXPECT_EQ(host.updates[0].ownId, 10086u);
    // Vest index 1 corresponds to 0xFF0000. The unchanged nickname is sent as its original bytes,
    // and the new signature is converted to the code page.
    EXPECT_EQ(host.updates[0].vestColor, 0xFF0000u);
    EXPECT_EQ(host.updates[0].gender, 0);
    EXPECT_EQ(host.updates[0].nickname, host.own.nickname);
    EXPECT_EQ(host.updates[0].signature, "\xD0\xC2\xC7\xA9\xC3\xFB");
    ASSERT_EQ(host.privateLines.size(), 1u);
    // The notice line's image path is built from programDir plus Skin/room/ts.png.
    EXPECT_NE(host.privateLines[0].find(u"src=\"/opt/zv/Skin/room/ts.png\""), std::u16string::npos);
    EXPECT_NE(host.privateLines[0].find(u"上传用户信息请求已发送，等待服务器回应。"), std::u16string::npos);
    EXPECT_FALSE(wnd.IsVisible());
}

// Start-with-system is called only when autorun differs from env. The pushes are true on the first
// press, none on the second and false on the third.
TEST_F(PersonalSettingTest, SystemPageAutorunAndRememberMode) {
    wnd.Open(0, kPageSystem);
    wnd.system.autorun = true;
    // With mode 1, unchecking autoLogin leaves the mode unwritten. Checking it later writes 2, and
    // clearing it afterwards writes 0, for two writes in total.
    wnd.system.autoLogin = false;  // mode 1: unchecking changes nothing
    Press(kIdSettingOk);
    EXPECT_EQ(host.autostart, std::vector<bool>{true});
    EXPECT_TRUE(env.autorun);
    EXPECT_EQ(host.modeWrites, 0);
    wnd.Open(0, kPageSystem);
    wnd.system.autoLogin = true;
    Press(kIdSettingOk);
    EXPECT_EQ(host.mode, 2u);
    wnd.Open(0, kPageSystem);
    wnd.system.autorun = false;
    wnd.system.autoLogin = false;
    Press(kIdSettingOk);
    EXPECT_EQ(host.autostart, (std::vector<bool>{true, false}));
    EXPECT_EQ(host.mode, 0u);
    EXPECT_EQ(host.modeWrites, 2);
}

TEST_F(PersonalSettingTest, RoomPageAppliesToUserEnvInMemory) {
    wnd.Open(0, kPageRoom);
    // The first eight boxes set the eight shield and hide flags in env. The ninth, left unchecked,
    // clears autopenprimic.
    wnd.room.boxes = {true, true, true, true, true, true, true, true, false};
    Press(kIdSettingOk);
    EXPECT_TRUE(env.shiledpublicchat && env.shiledprivatechat && env.hideautoreply && env.shiledtmpuserchat &&
                env.shiledinoutmsg && env.shiledgiftonsmallspeaker && env.shiledgiftshow && env.shiledgifteffectsound);
    EXPECT_FALSE(env.autopenprimic);
}

// For a guest, 确 定 calls only ApplyVideoPage. Profile, room and system changes are dropped, and
// the password switch is ignored.
TEST_F(PersonalSettingTest, GuestOkAppliesOnlyTheVideoPage) {
    host.own.level = 0;
    host.guest = true;
    host.roomId = 5;
    wnd.Open(0, 0);
    wnd.profile.signature = u"changed";
    wnd.room.boxes[0] = true;
    wnd.system.autorun = true;
    Press(kIdPasswordSwitch);
    EXPECT_FALSE(wnd.password.change);  // a guest's switch does nothing
    Press(kIdSettingOk);
    EXPECT_EQ(host.videoApplied, 1);
    EXPECT_TRUE(host.updates.empty());
    EXPECT_FALSE(env.shiledpublicchat);
    EXPECT_TRUE(host.autostart.empty());
}

TEST_F(PersonalSettingTest, PasswordPageChecksAndSends) {
    host.roomId = 9;
    wnd.Open(0, kPageLoginPassword);
    Press(kIdPasswordSwitch);
    wnd.password.oldPassword = u"wrong";
    // A wrong current password fails first. Once it is right, a mismatched pair fails and both
    // new-password fields are emptied.
    Press(kIdSettingOk);
    wnd.password.oldPassword = u"secret";
    wnd.password.newPassword = u"abc";
    wnd.password.confirmPassword = u"abd";
    Press(kIdSettingOk);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, u"当前密码不正确, 请重新输入");
    EXPECT_EQ(dialogs.shown[1].text, u"两次输入的新密码不一样, 请重新输入");
    EXPECT_TRUE(wnd.password.newPassword.empty() && wnd.password.confirmPassword.empty());
    // Only the first 14 characters count.
    wnd.password.newPassword = u"12345678901234X";
    wnd.password.confirmPassword = u"12345678901234Y";
    Press(kIdSettingOk);
    ASSERT_EQ(host.passwords.size(), 1u);
    EXPECT_EQ(host.passwords[0].roomId, 9u);
    // The change goes out with the room id and kind 1, and the notice is written to slot 8.
    EXPECT_EQ(host.passwords[0].kind, 1);
    EXPECT_EQ(host.passwords[0].oldPassword, "secret");
    EXPECT_EQ(host.passwords[0].newPassword, "12345678901234");
    EXPECT_EQ(host.slotLines, (std::vector<std::pair<int, std::u16string>>{{8, u"修改密码请求已发送!"}}));
    EXPECT_TRUE(wnd.password.oldPassword.empty());  // cleared on close
}

}  // namespace
}  // namespace zv
