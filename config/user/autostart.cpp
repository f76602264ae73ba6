#include "config/user/autostart.h"

#include <cstdlib>

#include "platform/code_page.h"
#include "platform/files.h"

namespace zv {
namespace {

std::filesystem::path ConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".config";
}

// A file name from the client's name: no path separators, never empty.
std::string FileNameOf(const std::u16string& clientName) {
    std::string name = WideToUtf8(clientName);
    for (char& c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
    }
    if (name.empty() || name == "." || name == "..") name = "zorvik";
    return name;
}

// Exec= value: the path as one quoted argument (", `, $ and \ escaped), then
// the string escapes of a desktop entry on top (\ doubled, control characters
// written as escapes) and % doubled, as field codes would otherwise read it.
std::string QuoteExec(const std::string& path) {
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    std::string out;
    for (char c : quoted) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '%': out += "%%"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

std::filesystem::path AutostartEntryPath(const std::u16string& clientName) {
    return ConfigHome() / "autostart" / (FileNameOf(clientName) + ".desktop");
}

bool SetStartWithSystem(bool on, const std::u16string& clientName, const std::filesystem::path& executable) {
    const auto path = AutostartEntryPath(clientName);
    std::error_code ec;
    if (!on) return std::filesystem::remove(path, ec) || !ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string name = WideToUtf8(clientName);
    for (char& c : name) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    const std::string entry = "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" +
                              QuoteExec(executable.string()) + "\nX-GNOME-Autostart-enabled=true\nTerminal=false\n";
    return WriteWholeFile(path, entry);
}

bool IsStartWithSystem(const std::u16string& clientName) {
    std::error_code ec;
    return std::filesystem::exists(AutostartEntryPath(clientName), ec);
}

}  // namespace zv
