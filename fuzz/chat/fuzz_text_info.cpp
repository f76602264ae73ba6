// textinfo.conf bytes loaded as the client loads them, then every slot
// formatted with arguments of both kinds; the input also serves as a template.
#include <cstdint>
#include <string_view>

#include "chat/text_info_mgr.h"
#include "config/tables/unicode_text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = zv::DecodeUnicodeText({reinterpret_cast<const char*>(data), size});
    zv::CTextInfoMgr mgr;
    mgr.LoadText(text);
    for (int slot = 0; slot <= 166; ++slot) (void)mgr.Format(slot, {u"folder", -7, u"name", 4000000000u});
    (void)zv::FormatText(text, {1, u"x", -2147483647 - 1, u"", 65535});
    return 0;
}
