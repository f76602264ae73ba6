// gift.conf bytes (any encoding mark) through the catalogue reader, then
// every lookup the panels make.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/tables/unicode_text_file.h"
#include "gift/catalogue/gift_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::CGiftCatalogue catalogue;
    catalogue.LoadText(zv::DecodeUnicodeText(std::string_view(reinterpret_cast<const char*>(data), size)));
    for (const zv::GiftGroup& group : catalogue.Groups())
        for (int id : group.gifts)
            if (!catalogue.FindGift(id)) __builtin_trap();  // groups hold catalogue entries only
    for (int list = 99; list <= 104; ++list) (void)catalogue.GroupList(list).size();
    return 0;
}
