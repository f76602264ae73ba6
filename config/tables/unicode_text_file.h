#pragma once
// Unicode data files (textinfo.conf, family.conf): the byte-order mark decides
// the encoding. EF BB BF is UTF-8; FF FE, or no mark at all, is UTF-16
// little-endian. CR LF line ends come back as LF, as a text-mode read gives them.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

std::u16string DecodeUnicodeText(std::string_view bytes);
// Nothing when the file cannot be read.
std::optional<std::u16string> ReadUnicodeTextFile(const std::filesystem::path& path);

}  // namespace zv
