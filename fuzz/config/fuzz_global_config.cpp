// Configuration text from a damaged or hostile file: every key applied, no
// crash, fields within their widths.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "config/global_config.h"

namespace {
// No name lookups while fuzzing: every name "resolves" to itself.
std::string Echo(const std::string& name) { return name; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::GlobalConfig c;
    zv::ApplyGlobalConfigText(c, std::string_view(reinterpret_cast<const char*>(data), size), Echo);
    if (c.localversion.size() > 63 || c.clientnameBytes.size() > 31 || c.roomlist_page.size() > 255) std::abort();
    for (const auto& s : c.loginServers)
        if (s.host[sizeof s.host - 1] != '\0') std::abort();
    return 0;
}
