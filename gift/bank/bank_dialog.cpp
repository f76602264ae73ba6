/*
 * Helpers shared by the bank's windows: reading a typed number with the configuration parser,
 * error and notice boxes over the room window, a green tip line in the private view, and numbers
 * formatted as UTF-16.
 */
#include "gift/bank/bank_dialog.h"

#include "config/config_lines.h"
#include "platform/code_page.h"

namespace zv {

int ReadBankNumber(std::u16string_view typed) {
    // Only the first 31 characters are converted and parsed, so a longer entry is read as that
    // prefix.
    return ParseLeadingInt(WideToUtf8(typed.substr(0, kBankFieldChars)));
}

void BankError(RoomContext& room, const std::u16string& text) {
    room.env.dialogs.MessageBox(room.window, text, u"错误", MB_OK | MB_ICONERROR);
}

void BankNotice(RoomContext& room, const std::u16string& text) {
    room.env.dialogs.MessageBox(room.window, text, u"提示", MB_OK | MB_ICONINFORMATION);
}

void AppendTipLine(RoomContext& room, std::u16string_view text) {
    // The icon is addressed with this platform's separators so the view can load it.
    room.lines.Append({2, kPrivateView,
                       u"<CODE><IMG align=absMiddle src=\"" + room.Folder() +
                           u"/Skin/room/ts.png\"><FONT face=\"宋体\" color=\"#00FF00\"><FONT color=green>" +
                           std::u16string(text) + u"</FONT></FONT></CODE><BR>"});
}

std::u16string BankNumber(long long value) { return Utf8ToWide(std::to_string(value)); }

}  // namespace zv
