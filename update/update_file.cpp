/*
 * Decides whether a listed file must be downloaded by comparing digests, and parses the list's
 * numeric size fields.
 */
#include "update_file.h"

#include "file_digest.h"

#include <cctype>
#include <limits>

bool CUpdateFile::NeedsUpdate() {
    const auto digest = FileMd5(fullPath);
    // The result is also stored in needsUpdate, which TotalNeededLength reads later.
    needsUpdate = !digest || digest->compare(QString::fromLatin1(MD5), Qt::CaseInsensitive) != 0;
    return needsUpdate;
}

int32_t ParseInt32Prefix(const QByteArray& text) {
    qsizetype i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min(value * 10 + (text[i] - '0'), limit);
    value = negative ? -value : std::min(value, limit - 1);
    return static_cast<int32_t>(value);
}
