// wndProp.cfg text: parse, then resolve every rule against a parent and size it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/skin/wnd_layout_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::WndLayoutTable table;
    table.LoadText({reinterpret_cast<const char*>(data), size});
    for (int key = -2; key < 64; ++key) {
        const auto* rules = table.Rules(key);
        const int count = rules ? static_cast<int>(rules->size()) : 1;
        for (int i = 0; i <= count; ++i) {
            zv::LayoutRect r;
            table.Resolve(key, i, {-5, 7, 640, 480}, r);
            // Views size controls from these; the arithmetic must not overflow.
            volatile int area = r.Width() / 2 + r.Height() / 2;
            (void)area;
        }
    }
    return 0;
}
