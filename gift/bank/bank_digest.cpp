/*
 * Turns a typed bank password into the MD5 hex digest of its code-page bytes, cut to 31 bytes
 * first.
 */
#include "gift/bank/bank_digest.h"

#include "outside/crypt/md5.h"
#include "platform/code_page.h"

namespace zv {

std::string BankPasswordDigest(std::u16string_view typed) {
    constexpr std::size_t kPasswordBytes = 31;
    const std::string bytes = ToCodePage(typed).substr(0, kPasswordBytes);
    return public_crypt::Md5Hex(bytes.data(), bytes.size());
}

}  // namespace zv
