#pragma once
// The deployment's configuration, read once at start-up from the enciphered
// globalconf.ini beside the program (and again on a platform switch).
#include <filesystem>
#include <string>
#include <vector>

#include "net/server_address.h"

namespace zv {

class IDialogs;

struct PictureServer {
    std::string host;  // dotted address
    std::uint16_t port = 0;
};

struct GlobalConfig {
    std::u16string localversion;  // at most 63 characters
    std::u16string loginsvr;
    std::u16string roomlist_page, daili_page, user_page, pay_page, register_page, getpwd_page, top10_page,
        qq_service, help_level_page, userinfo_page, my_page, agent_url, sysnotify_url, ad_url2, flash_url,
        soft_url, company_url, QQlogin_page;
    std::u16string skindir = u"Skin";
    std::u16string clientname = u"Zorvik娱乐";  // at most 31 characters
    std::string clientnameBytes = "Zorvik\xD3\xE9\xC0\xD6";  // the same text in code page 936, at most 31 bytes
    std::u16string autojoin_url, install_url;
    std::string update_auto, update_manual;
    std::u16string sysdepdir;
    bool showxiaopaodao = true;
    bool shineleveimg = true;
    int xialaba = 2000;
    int duihuan = 90;
    std::u16string bankdefaultpwd = u"480957";  // the bank password new accounts start with, shown as a hint

    std::vector<PictureServer> pictureServers;
    ServerTable loginServers{};

    // Derived from the running program's path.
    std::filesystem::path programDirectory;
    std::string programFileName;
    std::filesystem::path platformDirectory;  // programDirectory[/sysdepdir]

    std::filesystem::path DataDirectory() const { return platformDirectory / "data"; }
    std::filesystem::path ItemsDirectory() const { return platformDirectory / "items"; }
    std::filesystem::path HeadImageDirectory() const { return platformDirectory / "imageheader"; }
    // skindir as this system's file name (never its code-page bytes).
    std::string SkinFolderName() const;
    std::filesystem::path SkinDirectory() const { return programDirectory / SkinFolderName(); }
};

// Fills programDirectory, programFileName and platformDirectory for a program at `executable`.
void SetProgramPaths(GlobalConfig& config, const std::filesystem::path& executable);

// Turns a host name into a dotted address (ResolveHost unless a caller needs otherwise).
using HostResolver = std::string (*)(const std::string& name);

// Applies plain configuration text (already deciphered) to `config`; false
// when roomlist_page or loginsvr end up empty.
bool ApplyGlobalConfigText(GlobalConfig& config, std::string_view plain, HostResolver resolve = nullptr);

// Reads programDirectory/fileName. On failure shows "文件资源被破坏, 请重新从官网上下载最新版本客户端"
// (caption "错误") over the desktop and returns false.
bool LoadGlobalConfig(GlobalConfig& config, const std::string& fileName, IDialogs& dialogs);

}  // namespace zv
