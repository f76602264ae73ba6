#pragma once
// Start-with-system on this platform: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<clientname>.desktop (~/.config when unset).
#include <filesystem>
#include <string>

namespace zv {

std::filesystem::path AutostartEntryPath(const std::u16string& clientName);
// Writes (on) or removes (off) the entry starting `executable`; false when that failed.
bool SetStartWithSystem(bool on, const std::u16string& clientName, const std::filesystem::path& executable);
bool IsStartWithSystem(const std::u16string& clientName);

}  // namespace zv
