/*
 * Maps userenv.conf keys to UserEnv fields through tables of member pointers, so reading and
 * writing walk the same lists in the same order. Both directions build an IniText over
 * StoredNames. Reading fills every field from its key or its default. Writing sets every key as
 * decimal text or 0/1 and returns the rebuilt text. micline is handled apart because it is text:
 * it is converted between the code page and UTF-16 and capped at 255 units.
 */
#include "config/user/user_env.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/config_lines.h"
#include "config/user/ini_text.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// One stored field: its section, key, default, and where it lives in UserEnv.
struct IntKey {
    const char* section;
    const char* key;
    int fallback;
    // Member pointer: env.*field reaches this int in any UserEnv, which lets one loop read or
    // write every entry.
    std::int32_t UserEnv::*field;
};
struct BoolKey {
    const char* section;
    const char* key;
    bool fallback;
    bool UserEnv::*field;
};

// Written in this order; quitDefault and micline are placed by hand below.
constexpr IntKey kHeadInts[] = {
    {"video", "drvindex", 0, &UserEnv::drvindex},
    {"video", "bitrate", 80000, &UserEnv::bitrate},
    {"video", "mode", 0, &UserEnv::mode},
};
constexpr IntKey kMidInts[] = {
    {"nospeak", "time", 0, &UserEnv::time},
    {"net", "netmode", 0, &UserEnv::netmode},
};
// Each flag is stored as an integer. autopenprimic's default of true differs from the struct's
// false, so any read, even of empty text, turns it on unless the file says 0.
constexpr BoolKey kBools[] = {
    {"sendgift", "remembernum", false, &UserEnv::remembernum},
    {"sendgift", "anonymity", false, &UserEnv::anonymity},
    {"autoreply", "reply", false, &UserEnv::reply},
    {"autoreply", "welcome", false, &UserEnv::welcome},
    {"other", "masswndscroll", false, &UserEnv::masswndscroll},
    {"other", "selfwndscroll", false, &UserEnv::selfwndscroll},
    {"other", "smallspeakerscroll", false, &UserEnv::smallspeakerscroll},
    {"other", "shiledpublicchat", false, &UserEnv::shiledpublicchat},
    {"other", "shiledprivatechat", false, &UserEnv::shiledprivatechat},
    {"other", "shiledtmpuserchat", false, &UserEnv::shiledtmpuserchat},
    {"other", "shiledinoutmsg", false, &UserEnv::shiledinoutmsg},
    {"other", "shiledgiftonsmallspeaker", false, &UserEnv::shiledgiftonsmallspeaker},
    {"other", "shiledgiftshow", false, &UserEnv::shiledgiftshow},
    {"other", "shiledgifteffectsound", false, &UserEnv::shiledgifteffectsound},
    {"other", "hideautoreply", false, &UserEnv::hideautoreply},
    {"other", "hideflyid2", false, &UserEnv::hideflyid2},
    {"other", "entersendmsg", true, &UserEnv::entersendmsg},
    {"other", "autopenprimic", true, &UserEnv::autopenprimic},
};
constexpr IntKey kQuitDefault{"other", "quitDefault", 0, &UserEnv::quitDefault};
constexpr BoolKey kAutorun{"baseinfo", "autorun", false, &UserEnv::autorun};
// Counted in UTF-16 units and applied both when reading and before writing, so a saved value reads
// back unchanged in length.
constexpr std::size_t kMaxMicline = 255;
constexpr IniName kMicline{"audio", "micline"};

// Every stored key, for the one pass that finds them.
const std::vector<IniName>& StoredNames() {
    // Built once, on first use; every later IniText gets the same list of names.
    static const std::vector<IniName> names = [] {
        std::vector<IniName> all{kMicline, {kQuitDefault.section, kQuitDefault.key}, {kAutorun.section, kAutorun.key}};
        for (const auto& k : kHeadInts) all.push_back({k.section, k.key});
        for (const auto& k : kMidInts) all.push_back({k.section, k.key});
        for (const auto& k : kBools) all.push_back({k.section, k.key});
        return all;
    }();
    return names;
}

int ReadInt(const IniText& ini, const char* section, const char* key, int fallback) {
    auto value = ini.Get(section, key);
    // Only a missing key takes the fallback; any present value, even an empty one, goes to
    // ParseLeadingInt.
    return value ? ParseLeadingInt(*value) : fallback;
}

}  // namespace

void ReadUserEnvConf(std::string_view text, UserEnv& env) {
    const IniText ini(text, StoredNames());
    for (const auto& k : kHeadInts) env.*k.field = ReadInt(ini, k.section, k.key, k.fallback);
    auto micline = ini.Get(kMicline.section, kMicline.key);
    // A stored name longer than 255 units is truncated; a missing key restores the same default
    // name that UserEnv starts with.
    env.micline = micline ? ToWide(*micline).substr(0, kMaxMicline) : u"数字插口";
    for (const auto& k : kMidInts) env.*k.field = ReadInt(ini, k.section, k.key, k.fallback);
    // Any nonzero value counts as true, e.g. a stored 2 reads as true and is written back as 1.
    for (const auto& k : kBools) env.*k.field = ReadInt(ini, k.section, k.key, k.fallback) != 0;
    env.quitDefault = ReadInt(ini, kQuitDefault.section, kQuitDefault.key, kQuitDefault.fallback);
    env.autorun = ReadInt(ini, kAutorun.section, kAutorun.key, kAutorun.fallback) != 0;
}

std::string WriteUserEnvConf(std::string_view existing, const UserEnv& env) {
    // Starting from the existing text lets stored keys be replaced in place; an empty view starts
    // the file from nothing.
    IniText ini(existing, StoredNames());
    for (const auto& k : kHeadInts) ini.Set(k.section, k.key, std::to_string(env.*k.field));
    // A line break inside the text would start a line of its own in the file.
    std::string micline = ToCodePage(env.micline.substr(0, kMaxMicline));
    std::replace_if(micline.begin(), micline.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    ini.Set(kMicline.section, kMicline.key, micline);
    for (const auto& k : kMidInts) ini.Set(k.section, k.key, std::to_string(env.*k.field));
    // Flags are written as the strings 1 and 0, which the nonzero test in reading turns back into
    // the same bools.
    for (const auto& k : kBools) ini.Set(k.section, k.key, env.*k.field ? "1" : "0");
    ini.Set(kQuitDefault.section, kQuitDefault.key, std::to_string(env.quitDefault));
    ini.Set(kAutorun.section, kAutorun.key, env.autorun ? "1" : "0");
    return ini.Text();
}

}  // namespace zv
