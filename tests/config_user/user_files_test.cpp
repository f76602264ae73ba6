// The per-account files: userenv.conf rules, text.txt, font.conf, tempCache.dat
// and the folder created on first save.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "config/user/autostart.h"
#include "config/user/user_files.h"
#include "config/user/user_texts.h"
#include "platform/files.h"

namespace zv {
namespace {

// Each test gets a folder named from the process id and the test name. The folder is wiped before
// the test and removed after it.
class UserFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("zv_user_" + std::to_string(::getpid()) + "_" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string ReadText(const std::filesystem::path& p) {
        auto bytes = ReadWholeFile(p);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
    }
    void WriteText(const std::filesystem::path& p, std::string_view text) {
        std::filesystem::create_directories(p.parent_path());
        ASSERT_TRUE(WriteWholeFile(p, text));
    }

    std::filesystem::path dir_;
};

TEST_F(UserFilesTest, MissingFileGivesDefaultsAndBeforeLoginAutopenprimicIsOff) {
    UserEnv env;
    EXPECT_FALSE(env.autopenprimic);
    EXPECT_TRUE(env.entersendmsg);
    env.bitrate = 5;
    // Empty text resets every key to its file default, so bitrate goes from 5 back to 80000.
    // autopenprimic turns on here, although a fresh UserEnv has it off.
    ReadUserEnvConf("", env);
    EXPECT_TRUE(env.autopenprimic);
    EXPECT_TRUE(env.entersendmsg);
    EXPECT_EQ(env.bitrate, 80000);
    EXPECT_EQ(env.micline, u"数字插口");
}

TEST_F(UserFilesTest, FileWithoutOtherSectionAndOddValues) {
    UserEnv env;
    env.shiledprivatechat = true;
    // A value that is not a number reads as 0, a negative number is kept, a leading space is
    // accepted and reply=7 counts as true.
    ReadUserEnvConf("[video]\r\ndrvindex=2\r\nbitrate=abc\r\nmode=-3\r\n[net]\nnetmode= 2\n[autoreply]\nreply=7\n", env);
    EXPECT_EQ(env.drvindex, 2);
    EXPECT_EQ(env.bitrate, 0);  // present but not a number
    EXPECT_EQ(env.mode, -3);
    EXPECT_EQ(env.netmode, 2);
    EXPECT_TRUE(env.reply);
    EXPECT_TRUE(env.entersendmsg);
    EXPECT_TRUE(env.autopenprimic);
    // There is no [other] section, so its keys take their defaults: the two shields drop back to
    // false while entersendmsg and autopenprimic stay true.
    EXPECT_FALSE(env.shiledprivatechat);
    EXPECT_FALSE(env.shiledpublicchat);
    EXPECT_EQ(env.quitDefault, 0);
}

TEST_F(UserFilesTest, SaveReplacesInPlaceAppendsMissingKeysAndWritesBooleansAsOneOrZero) {
    // The section header [OTHER] is upper case, yet shiledpublicchat=7 is still read as true. The
    // save keeps that header, the comment, the unknown key zzz and the blank line.
    const std::string existing =
        "; mine\r\n[OTHER]\r\nshiledpublicchat=7\r\nzzz=keep\r\n\r\n[video]\r\nmode=1\r\n";
    UserEnv env;
    ReadUserEnvConf(existing, env);
    EXPECT_TRUE(env.shiledpublicchat);
    env.quitDefault = 3;
    env.micline = u"线路\n输入";
    const std::string written = WriteUserEnvConf(existing, env);
    // Own order kept; values replaced where they stand; missing keys after the section's last line.
    EXPECT_EQ(written.find("; mine\r\n[OTHER]\r\nshiledpublicchat=1\r\nzzz=keep\r\nmasswndscroll=0\r\n"), 0u) << written;
    EXPECT_NE(written.find("autopenprimic=1\r\nquitDefault=3\r\n\r\n[video]\r\nmode=1\r\ndrvindex=0\r\nbitrate=80000\r\n"),
              std::string::npos) << written;
    EXPECT_NE(written.find("[baseinfo]\r\nautorun=0\r\n"), std::string::npos);
    UserEnv again;
    ReadUserEnvConf(written, again);
    EXPECT_EQ(again.quitDefault, 3);
    // The line break in micline is written as a space, so the reload gives 线路 输入.
    EXPECT_EQ(again.micline, u"线路 输入");  // a line break cannot split the file's line
}

TEST_F(UserFilesTest, NewFileHasSectionsAndKeysInTheirOrder) {
    const std::string written = WriteUserEnvConf("", UserEnv{});
    const char* order[] = {"[video]", "drvindex", "bitrate", "mode", "[audio]", "micline", "[nospeak]", "time",
                           "[net]", "netmode", "[sendgift]", "remembernum", "anonymity", "[autoreply]", "reply",
                           "welcome", "[other]", "masswndscroll", "selfwndscroll", "smallspeakerscroll",
                           "shiledpublicchat", "shiledprivatechat", "shiledtmpuserchat", "shiledinoutmsg",
                           "shiledgiftonsmallspeaker", "shiledgiftshow", "shiledgifteffectsound", "hideautoreply",
                           "hideflyid2", "entersendmsg", "autopenprimic", "quitDefault", "[baseinfo]", "autorun"};
    std::size_t at = 0;
    for (const char* item : order) {
        // Sections are found by their header and keys by a newline followed by the key name and =,
        // so a key must start a line. Setting at to found + 1 makes every item come after the one
        // before it.
        const std::size_t found = written.find(std::string(item).front() == '[' ? item : std::string("\n") + item + "=", at);
        ASSERT_NE(found, std::string::npos) << item;
        at = found + 1;
    }
}

// A large userenv.conf in the program folder (padding sections, blanks after
// every value, the real keys last) still gives the real keys. Its speed
// against a plain read of the file is measured in bench/config.
TEST_F(UserFilesTest, LargeSettingsFileKeepsTheKeysAfterThePadding) {
    std::string text;
    // Sections of 50 padded keys are added until the text reaches 4u << 20 = 4194304 bytes. The
    // real keys come last, one of them with trailing spaces.
    for (int section = 0; text.size() < (4u << 20); ++section) {
        text += "[pad" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < 50; ++key) text += "key" + std::to_string(key) + "=1" + std::string(24, ' ') + "\r\n";
    }
    text += "[other]\r\nentersendmsg=0   \r\n[net]\r\nnetmode=2\r\n";
    WriteText(UserFolder(dir_, 5) / "userenv.conf", text);
    UserEnv env;
    TempCache cache;
    LoadUserFiles(dir_, 5, env, cache);
    EXPECT_EQ(env.netmode, 2);
    EXPECT_FALSE(env.entersendmsg);
}

TEST_F(UserFilesTest, TextsRoundTripAndOneLineKeepsTheWelcome) {
    std::u16string reply = u"old", welcome = u"keep";
    const std::string file = WriteUserTexts(u"我不在", u"欢迎光临");
    // text.txt is UTF-16LE with the FF FE mark and ends in CR LF.
    EXPECT_EQ(file.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(file.substr(file.size() - 4), std::string("\r\0\n\0", 4));
    ReadUserTexts(file, reply, welcome);
    EXPECT_EQ(reply, u"我不在");
    EXPECT_EQ(welcome, u"欢迎光临");

    reply = u"old";
    welcome = u"keep";
    const std::string oneLine = std::string("\xFF\xFE") + std::string("h\0i\0\r\0\n\0", 8);
    // A file with only one line sets the reply and leaves the welcome text unchanged.
    ReadUserTexts(oneLine, reply, welcome);
    EXPECT_EQ(reply, u"hi");
    EXPECT_EQ(welcome, u"keep");
    ReadUserTexts(std::string("\xFF\xFE", 2), reply, welcome);  // nothing to read
    EXPECT_EQ(reply, u"hi");
    ReadUserTexts(std::string("\xFF\xFEx", 3), reply, welcome);  // odd byte count: the half unit is dropped
    EXPECT_EQ(reply, u"hi");

    // A multi-line reply stays on line 1 and leaves the welcome text on line 2.
    ReadUserTexts(WriteUserTexts(u"稍后\r\n回复", u"欢迎"), reply, welcome);
    EXPECT_EQ(reply, u"稍后  回复");
    EXPECT_EQ(welcome, u"欢迎");
}

TEST_F(UserFilesTest, ALongLineIsReadIn510CharacterPieces) {
    std::u16string reply, welcome;
    const std::u16string longLine(600, u'长');
    ReadUserTexts(WriteUserTexts(longLine, u"w"), reply, welcome);
    // Lines are read 510 characters at a time. The 600-character reply splits into 510 and 90, and
    // the second piece is read as the welcome text.
    EXPECT_EQ(reply, longLine.substr(0, 510));
    EXPECT_EQ(welcome, longLine.substr(510));
}

TEST_F(UserFilesTest, SaveCreatesTheFolderAndLoadReadsEveryFile) {
    UserEnv env;
    env.autoReplyText = u"稍后回复";
    env.welcomeText = u"你好";
    env.chatFont.SetFace(u"黑体");
    env.chatFont.heightTwips = 240;
    env.chatFont.colour = 0x0000FF;
    env.netmode = 2;
    SaveUserFiles(dir_, 10086, env, kSaveUserEnv | kSaveTexts | kSaveFont);
    const auto folder = dir_ / "Users" / "10086";
    // kSaveUserEnv, kSaveTexts and kSaveFont each write their own file. The font record is a fixed
    // 92 bytes.
    EXPECT_EQ(std::filesystem::file_size(folder / "font.conf"), 92u);

    UserEnv loaded;
    TempCache cache;
    LoadUserFiles(dir_, 10086, loaded, cache);
    EXPECT_EQ(loaded.netmode, 2);
    EXPECT_EQ(loaded.autoReplyText, u"稍后回复");
    EXPECT_EQ(loaded.welcomeText, u"你好");
    EXPECT_EQ(loaded.chatFont, env.chatFont);
    EXPECT_EQ(loaded.chatFont.Face(), u"黑体");
}

TEST_F(UserFilesTest, OnlyTheFilesNamedAreWritten) {
    UserEnv env;
    SaveUserFiles(dir_, 7, env, kSaveTexts);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Users" / "7" / "text.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Users" / "7" / "userenv.conf"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Users" / "7" / "font.conf"));
}

TEST_F(UserFilesTest, ShortOrMissingFontAndTextFilesLeaveTheFieldsAlone) {
    // A font.conf of 91 bytes is one short of a record and is ignored. Without text.txt the
    // welcome text stays as it was.
    WriteText(dir_ / "Users" / "8" / "font.conf", std::string(91, '\x7F'));
    UserEnv env;
    env.welcomeText = u"keep";
    const ChatFont before = env.chatFont;
    TempCache cache;
    LoadUserFiles(dir_, 8, env, cache);
    EXPECT_EQ(env.chatFont, before);
    EXPECT_EQ(env.welcomeText, u"keep");
}

TEST_F(UserFilesTest, FontRecordLayoutAndUnterminatedFace) {
    const ChatFont standard = StandardChatFont(96);
    const auto bytes = standard.Encode();
    // The first byte holds the record size, 92. The fields are read little-endian, and the face
    // name starts at byte 26 in UTF-16.
    EXPECT_EQ(bytes[0], 92);
    EXPECT_EQ(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | static_cast<unsigned>(bytes[7]) << 24, 0xE800000Fu);
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 180);
    EXPECT_EQ(bytes[26] | bytes[27] << 8, u'宋');
    std::uint8_t raw[92];
    std::fill(std::begin(raw), std::end(raw), 0x41);
    // A face with no terminator anywhere in the record is cut to 31 characters.
    const ChatFont odd = ChatFont::Decode(raw);
    EXPECT_EQ(odd.Face().size(), 31u);
}

// Open first writes the current value to the file opened before, then reads the new file. A
// missing or empty file reads as 0, and the value set last is written when the cache is destroyed.
TEST_F(UserFilesTest, TempCacheWritesTheOldValueWhenMovedAndReadsTheNewOne) {
    WriteText(dir_ / "b.dat", std::string("\x01\x02\x03\x04", 4));
    WriteText(dir_ / "empty.dat", "");
    {
        TempCache cache;
        cache.Open(dir_ / "a.dat");
        EXPECT_EQ(cache.Get(), 0u);
        cache.Set(0x11223344);
        cache.Open(dir_ / "b.dat");
        EXPECT_EQ(cache.Get(), 0x04030201u);
        EXPECT_EQ(ReadText(dir_ / "a.dat"), std::string("\x44\x33\x22\x11", 4));
        cache.Set(5);
        cache.Open(dir_ / "empty.dat");
        EXPECT_EQ(cache.Get(), 0u);
        cache.Set(9);
    }  // program end
    EXPECT_EQ(ReadText(dir_ / "b.dat"), std::string("\x05\0\0\0", 4));
    EXPECT_EQ(ReadText(dir_ / "empty.dat"), std::string("\x09\0\0\0", 4));
}

TEST_F(UserFilesTest, AutostartEntryFollowsXdgConfigHome) {
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    const auto entry = dir_ / "autostart" / "Zorvik娱乐.desktop";
    EXPECT_EQ(AutostartEntryPath(u"Zorvik娱乐"), entry);
    EXPECT_TRUE(SetStartWithSystem(true, u"Zorvik娱乐", "/opt/zv dir/zorvik"));
    EXPECT_TRUE(IsStartWithSystem(u"Zorvik娱乐"));
    const std::string text = ReadText(entry);
    EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(text.find("Exec=\"/opt/zv dir/zorvik\"\n"), std::string::npos);
    EXPECT_NE(text.find("Name=Zorvik娱乐\n"), std::string::npos);
    EXPECT_TRUE(SetStartWithSystem(false, u"Zorvik娱乐", "/opt/zv dir/zorvik"));
    EXPECT_FALSE(std::filesystem::exists(entry));
    // Removing an entry that does not exist still reports success.
    EXPECT_TRUE(SetStartWithSystem(false, u"Zorvik娱乐", "x"));  // already gone
    // Path separators in the name become underscores, so ../x/y cannot leave the autostart folder.
    EXPECT_EQ(AutostartEntryPath(u"../x/y").filename(), ".._x_y.desktop");  // stays in the folder
    // Quoting of the argument, then the entry's string escapes and doubled percent signs.
    EXPECT_TRUE(SetStartWithSystem(true, u"Zorvik娱乐", "/opt/100% $x/a\\b\"c"));
    EXPECT_NE(ReadText(entry).find(R"(Exec="/opt/100%% \\$x/a\\\\b\\"c")" "\n"), std::string::npos) << ReadText(entry);
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace zv
