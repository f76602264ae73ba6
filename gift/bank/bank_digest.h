#pragma once
// Bank passwords never travel or stay anywhere in the clear: only the MD5 of
// the typed text's code-page bytes (at most 31) does, as 32 lower-case
// hexadecimal characters. The server keeps nothing but these digests.
#include <string>
#include <string_view>

namespace zv {

std::string BankPasswordDigest(std::u16string_view typed);

}  // namespace zv
