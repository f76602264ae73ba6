// music.pak as read from disk, then written back and read again.
#include <cstdint>
#include <string_view>

#include "config/tables/saved_accounts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zv::SavedAccounts accounts;
    accounts.Parse({reinterpret_cast<const char*>(data), size});
    for (auto id : accounts.AccountNumbers()) (void)accounts.Find(id)->PasswordText();
    zv::SavedAccounts again;
    again.Parse(accounts.Serialize());
    if (again.Entries().size() != std::min<std::size_t>(accounts.Entries().size(), 10)) __builtin_trap();
    return 0;
}
