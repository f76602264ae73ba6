/*
 * Checks profile text before it is sent, returning the first failing message or nullopt: the
 * nickname's length, code-page bytes and forbidden substrings in turn, then the signature's bytes.
 */
#include "config/user/profile_rules.h"

#include "platform/code_page.h"

namespace zv {
namespace {

// Bytes in the code page, terminating zero included.
std::size_t OemByteCount(std::u16string_view text) { return ToCodePage(text).size() + 1; }

constexpr std::u16string_view kIllegal[] = {u".", u"www", u"WWW", u"http", u"HTTP", u"\\\\", u"\\",
                                            u";", u"<", u">", u"'", u"\"", u","};

}  // namespace

std::optional<std::u16string> CheckNickname(std::u16string_view nickname) {
    // A nickname of 0 or 1 UTF-16 units fails here, so an empty one never reaches the byte check.
    if (nickname.size() <= 1) return u"名字太短，不能少于2个字符，请重新输入。";
    // OemByteCount counts the terminator, so 31 code-page bytes give 32 and fail, while 30 bytes
    // (15 Chinese characters) pass.
    if (OemByteCount(nickname) >= 32) return u"名字太长,不能超过30个字符或15个中文，请重新输入。";
    for (auto bad : kIllegal) {
        if (nickname.find(bad) != std::u16string_view::npos) return u"昵称中含有非法字符，请重新输入。";
    }
    return std::nullopt;
}

std::optional<std::u16string> CheckSignature(std::u16string_view signature) {
    if (OemByteCount(signature) >= 64) return u"个性签名太长,不能超过60个字符或30个中文，请重新输入。";
    return std::nullopt;
}

}  // namespace zv
