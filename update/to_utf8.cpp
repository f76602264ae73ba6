/*
 * Converts a whole buffer from a named encoding to UTF-8 in a single iconv call.
 */
#include "to_utf8.h"

#include <iconv.h>

std::optional<QByteArray> ToUtf8(const QByteArray& bytes, const char* encoding) {
    iconv_t cd = iconv_open("UTF-8", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // Allows four output bytes per input byte, the longest UTF-8 sequence, plus 16 spare.
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = bytes.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        return std::nullopt;
    out.truncate(out.size() - outLeft);
    return out;
}
