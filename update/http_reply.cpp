/*
 * Picks Content-Length and Last-Modified out of raw header lines as libcurl hands them over.
 * Everything is reset at each status line, so only the final reply of a redirect chain counts.
 */
#include "http_reply.h"

#include "update_file.h"

#include <QByteArray>
#include <curl/curl.h>

namespace {

std::optional<std::string_view> ValueOf(std::string_view line, std::string_view name) {
    // The name must be followed at once by a colon and matches case-insensitively. The value keeps
    // any leading blank, and only trailing CR and LF are cut: "content-length: 12\r\n" gives "
    // 12".
    if (line.size() <= name.size() || line[name.size()] != ':')
        return std::nullopt;
    if (QByteArray::fromRawData(line.data(), name.size()).compare(QByteArray::fromRawData(name.data(), name.size()), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::string_view value = line.substr(name.size() + 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n'))
        value.remove_suffix(1);
    return value;
}

}  // namespace

void HttpReply::OnHeaderLine(std::string_view line) {
    if (line.starts_with("HTTP/")) {
        *this = HttpReply{};
    } else if (auto length = ValueOf(line, "Content-Length")) {
        contentLength = ParseInt32Prefix(QByteArray(length->data(), length->size()));
    } else if (auto modified = ValueOf(line, "Last-Modified")) {
        const std::string text(*modified);
        const time_t when = curl_getdate(text.c_str(), nullptr);
        lastModified = when == -1 ? std::nullopt : std::optional<time_t>(when);
    }
}
