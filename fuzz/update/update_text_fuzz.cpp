// Command lines and reply header lines are outside text too.
#include "command_line.h"
#include "http_reply.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The whole input is passed as one argument after "update", so ParseLaunchValues gets a single
// arbitrary token; QString::fromUtf8 converts invalid UTF-8 before that.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseLaunchValues(TokensFromArguments({QStringLiteral("update"), QString::fromUtf8(text.data(), qsizetype(size))}));
    HttpReply reply;
    size_t start = 0;
    // Running to `i == text.size()` also hands on a last line with no newline: "a\nb" gives "a"
    // then "b", and an empty input gives one empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            reply.OnHeaderLine(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return 0;
}
