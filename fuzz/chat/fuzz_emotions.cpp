// An emotion table from a file and a fragment to convert: the first line
// break splits the input into emotions.conf (code page) and the HTML.
#include <cstdint>
#include <string_view>

#include "chat/emotion_table.h"
#include "platform/code_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto split = bytes.rfind('\x01');
    zv::EmotionTable table;
    table.LoadText(zv::ToWide(bytes.substr(0, split == std::string_view::npos ? size : split)), u"/e");
    const std::u16string html = split == std::string_view::npos ? u"" : zv::ToWide(bytes.substr(split + 1));
    (void)table.CodesToImages(html);
    (void)table.CodesToImages(zv::ToWide(bytes));
    return 0;
}
