#pragma once
// The names a gift is shown with: the sender hidden or anonymous as the
// viewer's rights and the record say, the recipient "大家" for everyone.
#include <cstdint>
#include <string>

namespace zv {

struct GiftNames {
    std::u16string sender, recipient;  // escaped for the views
    std::uint32_t senderId, recipientId;
};

}  // namespace zv
