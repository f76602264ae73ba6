#pragma once
// text.txt: UTF-16 little-endian with byte-order mark, lines ended by CR LF;
// line 1 the automatic reply, line 2 the welcome text.
#include <string>
#include <string_view>

namespace zv {

// Reads line 1 into `autoReply` and line 2 into `welcome`; a line that is not
// there leaves its field unchanged.
void ReadUserTexts(std::string_view fileBytes, std::u16string& autoReply, std::u16string& welcome);
// The whole file for the two texts.
std::string WriteUserTexts(std::u16string_view autoReply, std::u16string_view welcome);

}  // namespace zv
