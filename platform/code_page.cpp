/*
 * Converts between the client's code page, UTF-8 and UTF-16LE through iconv; the code page is a
 * process-wide atomic. Every conversion goes through Convert. Convert uses a per-thread cached
 * descriptor, works in 512-byte chunks and replaces each unconvertible unit with fixed text.
 * Fixed-width fields are read up to their first zero, and written zero-filled and terminated.
 */
#include "platform/code_page.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <string>

namespace zv {
namespace {

std::atomic<int> g_codePage{936};

std::string IconvName(int codePage) {
    // 65001 maps to iconv's UTF-8; any other number becomes CP followed by the number.
    if (codePage == 65001) return "UTF-8";
    return "CP" + std::to_string(codePage);
}

// Opening a conversion costs far more than converting a nickname: each
// thread keeps the descriptors it used, reset before every use.
class IconvCache {
public:
    ~IconvCache() {
        for (auto& [key, cd] : open_) iconv_close(cd);
    }
    // Keyed by both names. A reused descriptor is reset first, since its last use may have left
    // shift state behind. A failed open is not cached, so it is retried next time.
    iconv_t Get(const char* from, const char* to) {
        std::string key = std::string(from) + '>' + to;
        if (auto it = open_.find(key); it != open_.end()) {
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);
            return it->second;
        }
        iconv_t cd = iconv_open(to, from);
        if (cd != reinterpret_cast<iconv_t>(-1)) open_.emplace(std::move(key), cd);
        return cd;
    }

private:
    std::map<std::string, iconv_t> open_;
};

// Converts through iconv, replacing what cannot be converted. `badInput` is
// appended (in the target encoding) for each unconvertible input unit of
// `unit` bytes.
std::string Convert(const char* from, const char* to, std::string_view in, std::string_view badInput, size_t unit) {
    std::string out;
    if (in.empty()) return out;
    // thread_local because iconv descriptors carry state; each thread's cache closes its
    // descriptors when the thread ends.
    thread_local IconvCache cache;
    iconv_t cd = cache.Get(from, to);
    if (cd == reinterpret_cast<iconv_t>(-1)) return out;
    out.reserve(in.size() * 2);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[512];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r != static_cast<size_t>(-1)) continue;
        // E2BIG only means the buffer filled; its bytes are already appended, so the loop goes on.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated sequence at the end): skip one unit.
        size_t skip = std::min(unit, srcLeft);
        src += skip;
        srcLeft -= skip;
        out.append(badInput);
        // Resets the shift state so the unit after the skip starts clean.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    // The flush writes whatever returns a stateful target to its initial state.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, dst - buf);
    return out;
}

std::u16string FromUtf16Bytes(const std::string& bytes) {
    // An odd trailing byte is dropped.
    std::u16string s(bytes.size() / 2, u'\0');
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

std::string_view AsBytes(std::u16string_view s) {
    return {reinterpret_cast<const char*>(s.data()), s.size() * 2};
}

// Appended for each bad input byte when converting to UTF-16LE.
const std::string kReplacementUtf16{"\xFD\xFF", 2};  // U+FFFD, little-endian

}  // namespace

int ClientCodePage() { return g_codePage.load(); }
void SetClientCodePage(int codePage) { g_codePage.store(codePage); }

std::u16string ToWide(std::string_view bytes) {
    return FromUtf16Bytes(Convert(IconvName(ClientCodePage()).c_str(), "UTF-16LE", bytes, kReplacementUtf16, 1));
}

std::string ToCodePage(std::u16string_view text) {
    // Each unconvertible UTF-16 unit of 2 bytes becomes "?".
    return Convert("UTF-16LE", IconvName(ClientCodePage()).c_str(), AsBytes(text), "?", 2);
}

std::string CodePageCut(std::u16string_view text, std::size_t maxBytes) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A high surrogate is converted with the unit after it, so a pair is never split. Example:
        // maxBytes 3 with two characters of 2 bytes each keeps only the first.
        const std::size_t n = (i + 1 < text.size() && text[i] >= 0xD800 && text[i] < 0xDC00) ? 2 : 1;
        std::string piece = ToCodePage(text.substr(i, n));
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        // Steps past the second half of a pair.
        i += n - 1;
    }
    return out;
}

std::u16string Utf8ToWide(std::string_view utf8) {
    return FromUtf16Bytes(Convert("UTF-8", "UTF-16LE", utf8, kReplacementUtf16, 1));
}

std::string WideToUtf8(std::u16string_view text) {
    return Convert("UTF-16LE", "UTF-8", AsBytes(text), "\xEF\xBF\xBD", 2);
}

std::string_view FieldText(const void* field, std::size_t width) {
    const char* p = static_cast<const char*>(field);
    // strnlen stops at width, so a field without a zero yields all of its bytes.
    return {p, strnlen(p, width)};
}

void SetField(void* field, std::size_t width, std::string_view text) {
    // A zero width has no room even for the terminator.
    if (width == 0) return;
    // Zero-filled first and given at most width - 1 bytes, so the field always ends in a zero.
    std::memset(field, 0, width);
    // An empty view may carry no pointer at all, which memcpy must not see.
    if (!text.empty()) std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

}  // namespace zv
