/*
 * Fills GlobalConfig from the deciphered configuration text. Each recognised key maps to a setter
 * in a table built once, and unknown keys are ignored. picsvr entries are resolved and appended as
 * they are read, while login servers are built from loginsvr after all lines. The platform
 * directory is the program directory plus sysdepdir. Loading fails with an error box when the file
 * is missing or does not decipher, or when roomlist_page or loginsvr is empty.
 */
#include "config/global_config.h"

#include <functional>
#include <map>

#include "config/config_lines.h"
#include "config/enciphered_text_file.h"
#include "net/resolve_host.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"

namespace zv {
namespace {

constexpr std::size_t kUrlWidth = 256;

using Setter = std::function<void(GlobalConfig&, std::string_view)>;

// A wide field of `width` characters keeps at most width - 1 of them.
Setter Wide(std::u16string GlobalConfig::*field, std::size_t width = kUrlWidth) {
    // Width 256 keeps 255 characters, and localversion with width 64 keeps 63.
    return [field, width](GlobalConfig& c, std::string_view v) { (c.*field) = ToWide(v).substr(0, width - 1); };
}

Setter Bytes(std::string GlobalConfig::*field) {
    return [field](GlobalConfig& c, std::string_view v) { (c.*field) = std::string(v); };
}

Setter Flag(bool GlobalConfig::*field) {
    // Any leading number other than zero sets the flag; "abc" reads as 0 and clears it.
    return [field](GlobalConfig& c, std::string_view v) { (c.*field) = ParseLeadingInt(v) != 0; };
}

Setter Number(int GlobalConfig::*field) {
    return [field](GlobalConfig& c, std::string_view v) { (c.*field) = ParseLeadingInt(v); };
}

// Cuts a code-page text to at most `maxBytes` without splitting a character.
std::string CutBytes(const std::u16string& text, std::size_t maxBytes) {
    std::string out;
    for (char16_t ch : text) {
        // Each character is converted alone, and the loop stops at the first one that would pass
        // maxBytes, such as a two-byte character when 30 of 31 bytes are used.
        std::string piece = ToCodePage(std::u16string_view(&ch, 1));
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
    }
    return out;
}

void SetClientName(GlobalConfig& c, std::string_view v) {
    // Keeps both forms: at most 31 characters, and at most 31 code-page bytes of those.
    c.clientname = ToWide(v).substr(0, 31);
    c.clientnameBytes = CutBytes(c.clientname, 31);
}

void AddPictureServers(GlobalConfig& c, std::string_view v, HostResolver resolve) {
    ForEachItem(v, ';', [&](std::string_view item) {
        if (item.empty()) return;
        auto colon = item.find(':');
        if (colon == std::string_view::npos) return;
        std::string_view port = item.substr(colon + 1);
        // Only the text between the first and second colon is the port, so "h:8080:x" gives 8080.
        port = port.substr(0, port.find(':'));
        if (port.empty()) return;  // "host:" names no port either
        c.pictureServers.push_back({resolve(std::string(item.substr(0, colon))),
                                    static_cast<std::uint16_t>(ParseLeadingInt(port))});
    });
}

const std::map<std::string_view, Setter>& Keys() {
    using G = GlobalConfig;
    // Built once on first use; keys match exactly, case included.
    static const std::map<std::string_view, Setter> keys = {
        {"localversion", Wide(&G::localversion, 64)},
        {"loginsvr", Wide(&G::loginsvr)},
        {"roomlist_page", Wide(&G::roomlist_page)},
        {"daili_page", Wide(&G::daili_page)},
        {"user_page", Wide(&G::user_page)},
        {"pay_page", Wide(&G::pay_page)},
        {"register_page", Wide(&G::register_page)},
        {"getpwd_page", Wide(&G::getpwd_page)},
        {"top10_page", Wide(&G::top10_page)},
        {"qq_service", Wide(&G::qq_service)},
        {"help_level_page", Wide(&G::help_level_page)},
        {"userinfo_page", Wide(&G::userinfo_page)},
        {"my_page", Wide(&G::my_page)},
        {"agent_url", Wide(&G::agent_url)},
        {"sysnotify_url", Wide(&G::sysnotify_url)},
        {"ad_url2", Wide(&G::ad_url2)},
        {"flash_url", Wide(&G::flash_url)},
        {"soft_url", Wide(&G::soft_url)},
        {"company_url", Wide(&G::company_url)},
        {"QQlogin_page", Wide(&G::QQlogin_page)},
        {"skindir", Wide(&G::skindir)},
        {"clientname", SetClientName},
        {"autojoin_url", Wide(&G::autojoin_url)},
        {"install_url", Wide(&G::install_url)},
        {"update_auto", Bytes(&G::update_auto)},
        {"update_manual", Bytes(&G::update_manual)},
        {"sysdepdir", Wide(&G::sysdepdir)},
        {"showxiaopaodao", Flag(&G::showxiaopaodao)},
        {"shineleveimg", Flag(&G::shineleveimg)},
        {"xialaba", Number(&G::xialaba)},
        {"duihuan", Number(&G::duihuan)},
        {"bankdefaultpwd", Wide(&G::bankdefaultpwd)},
    };
    return keys;
}

void UpdatePlatformDirectory(GlobalConfig& c) {
    c.platformDirectory = c.programDirectory;
    // An empty sysdepdir leaves the platform directory equal to the program directory; otherwise
    // sysdepdir is appended as a subfolder.
    if (!c.sysdepdir.empty()) c.platformDirectory /= WideToUtf8(c.sysdepdir);
}

// Up to four "host:port" items; an empty or malformed item leaves its entry empty.
void BuildLoginServers(GlobalConfig& c, const std::string& list, HostResolver resolve) {
    c.loginServers = {};
    std::size_t index = 0;
    ForEachItem(list, ';', [&](std::string_view item) {
        // Items past the last entry are ignored.
        if (index >= c.loginServers.size()) return;
        // The index advances even for a malformed item, so "a;b:2" leaves entry 0 empty and fills
        // entry 1.
        ServerAddress& entry = c.loginServers[index++];
        std::vector<std::string_view> parts;
        ForEachItem(item, ':', [&](std::string_view p) { parts.push_back(p); });
        // Needs exactly one colon, so "h:1:2" is skipped.
        if (parts.size() != 2) return;
        SetField(entry.host, sizeof entry.host, resolve(std::string(parts[0])));
        entry.port = static_cast<std::uint16_t>(ParseLeadingInt(parts[1]));
    });
}

}  // namespace

std::string GlobalConfig::SkinFolderName() const { return WideToUtf8(skindir); }

void SetProgramPaths(GlobalConfig& config, const std::filesystem::path& executable) {
    config.programDirectory = executable.parent_path();
    // Keeps at most 31 bytes of the executable's file name.
    config.programFileName = executable.filename().string().substr(0, 31);
    UpdatePlatformDirectory(config);
}

bool ApplyGlobalConfigText(GlobalConfig& config, std::string_view plain, HostResolver resolve) {
    // An empty resolver falls back to ResolveHost.
    if (!resolve) resolve = ResolveHost;
    // Clearing first means applying text again does not keep earlier picture servers.
    config.pictureServers.clear();
    const auto& keys = Keys();
    ForEachConfigLine(plain, [&](std::string_view key, std::string_view value) {
        // picsvr is applied as it is read, with its names looked up.
        if (key == "picsvr") return AddPictureServers(config, value, resolve);
        auto it = keys.find(key);
        if (it != keys.end()) it->second(config, value);
    });
    // Recomputed after parsing, because sysdepdir may have changed.
    UpdatePlatformDirectory(config);
    // Returns false with loginServers untouched when roomlist_page is unset, or with it emptied
    // when loginsvr converts to nothing.
    if (config.roomlist_page.empty()) return false;
    const std::string list = ToCodePage(config.loginsvr);
    config.loginServers = {};
    if (list.empty()) return false;
    BuildLoginServers(config, list, resolve);
    return true;
}

bool LoadGlobalConfig(GlobalConfig& config, const std::string& fileName, IDialogs& dialogs) {
    config.pictureServers.clear();
    // A missing file and text that does not apply lead to the same error box.
    auto plain = ReadEncipheredTextFile(config.programDirectory / fileName);
    if (plain && ApplyGlobalConfigText(config, *plain)) return true;
    dialogs.MessageBox(0, u"文件资源被破坏, 请重新从官网上下载最新版本客户端", u"错误", MB_OK | MB_ICONERROR);
    return false;
}

}  // namespace zv
