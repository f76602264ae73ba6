#pragma once
// What the bank's windows share: reading an edit box as the C library reads
// a number, and their message boxes over the room window.
#include <cstddef>
#include <string>
#include <string_view>

#include "room/session/room_context.h"

namespace zv {

// Edits of the bank's windows take at most this many characters.
constexpr std::size_t kBankFieldChars = 31;

// Leading white space, one sign and digits of the first `kBankFieldChars`
// characters; 0 without digits, saturated at the 32-bit limits.
int ReadBankNumber(std::u16string_view typed);

// An error box (caption "错误") or a notice box (caption "提示").
void BankError(RoomContext& room, const std::u16string& text);
void BankNotice(RoomContext& room, const std::u16string& text);

// The private view's green notice line with the tip icon.
void AppendTipLine(RoomContext& room, std::u16string_view text);

// A decimal number as UTF-16.
std::u16string BankNumber(long long value);

}  // namespace zv
