#pragma once
// The logged-in account's preferences, filled from its folder at every login
// and written back when something changes or the program ends.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/user/chat_font.h"

namespace zv {

struct UserEnv {
    // video
    std::int32_t drvindex = 0;
    std::int32_t bitrate = 80000;
    std::int32_t mode = 0;
    // audio
    std::u16string micline = u"数字插口";  // at most 255 characters
    // nospeak: when the server last muted the user (seconds since 1970), 0 when not muted
    std::int32_t time = 0;
    // net: 0 automatic, 1 Telecom, 2 Netcom
    std::int32_t netmode = 0;
    // runtime media switches, not stored
    std::uint8_t cameraReady = 0, micMuted = 0, speakerMuted = 0, videoOff = 0, publishing = 0;
    // sendgift
    bool remembernum = false;
    bool anonymity = false;
    // other
    bool autopenprimic = false;  // 1 once a file has been read (its default there)
    // autoreply
    bool reply = false;
    bool welcome = false;
    // other
    bool masswndscroll = false, selfwndscroll = false, smallspeakerscroll = false;
    bool shiledpublicchat = false, shiledprivatechat = false, shiledtmpuserchat = false, shiledinoutmsg = false,
         shiledgiftonsmallspeaker = false, shiledgiftshow = false, shiledgifteffectsound = false;
    bool hideautoreply = false;
    // display switches, not stored
    bool hideMicLines = false, hideSystemLines = false, hideTempAnnouncements = false;
    bool hideflyid2 = false;
    bool entersendmsg = true;
    // baseinfo
    bool autorun = false;
    // other
    std::int32_t quitDefault = 0;
    // text.txt
    std::u16string autoReplyText;
    std::u16string welcomeText;
    // font.conf
    ChatFont chatFont = StandardChatFont();
};

// userenv.conf: every stored key with its default when missing (a missing
// file gives all defaults).
void ReadUserEnvConf(std::string_view text, UserEnv& env);
// The file after a save: `existing` (possibly empty) with every key written,
// values replaced in place and missing keys appended to their section.
std::string WriteUserEnvConf(std::string_view existing, const UserEnv& env);

}  // namespace zv
