#include "chat/chat_links.h"

#include <array>
#include <utility>

namespace zv {
namespace {

// Leading decimal digits, as the C library reads them (0 when there are none).
std::uint32_t Decimal(std::u16string_view s) {
    // Accumulates in 64 bits so a value past 32 bits is caught: "4294967296" gives 0, "12ab" gives
    // 12 and "x1" gives 0.
    std::uint64_t v = 0;
    for (char16_t c : s) {
        if (c < u'0' || c > u'9') break;
        v = v * 10 + (c - u'0');
        if (v > 0xFFFFFFFFu) return 0;
    }
    return static_cast<std::uint32_t>(v);
}

std::u16string_view After(std::u16string_view url, std::u16string_view scheme) {
    return url.substr(scheme.size());
}

// What follows the next "-", or nothing.
std::u16string_view NextField(std::u16string_view s) {
    const auto dash = s.find(u'-');
    return dash == std::u16string_view::npos ? std::u16string_view() : s.substr(dash + 1);
}

}  // namespace

ChatLink ParseChatLink(std::u16string_view url) {
    ChatLink link;
    if (url == u"#" || url == u"about:blank#" || url == u"about:blank") {
        link.action = ChatLinkAction::kNothing;
        return link;
    }
    if (const auto at = url.find(u"vornid://"); at != std::u16string_view::npos) {
        link.id = Decimal(url.substr(at + 9));
        link.action = link.id ? ChatLinkAction::kUser : ChatLinkAction::kBrowse;
        return link;
    }
    static constexpr std::array<std::pair<std::u16string_view, ChatLinkAction>, 5> kIdSchemes{{
        {u"agreeconnect://", ChatLinkAction::kAgreeConnect},
        {u"refuseconnect://", ChatLinkAction::kRefuseConnect},
        {u"connvideo://", ChatLinkAction::kConnectVideo},
        {u"welcome://", ChatLinkAction::kWelcome},
        {u"logout://", ChatLinkAction::kLogout},
    }};
    for (const auto& [scheme, action] : kIdSchemes) {
        if (!url.starts_with(scheme)) continue;
        link.action = action;
        link.id = Decimal(After(url, scheme));
        return link;
    }
    if (url.starts_with(u"thanks://")) {
        auto rest = After(url, u"thanks://");
        link.action = ChatLinkAction::kThanks;
        link.id = Decimal(rest);
        rest = NextField(rest);
        link.gift = Decimal(rest);
        link.count = Decimal(NextField(rest));
        return link;
    }
    if (url.starts_with(u"internal://")) {
        link.action = ChatLinkAction::kInternal;
        // Only this case fills `address`; an unmatched URL returns with it empty.
        link.address = After(url, u"internal://");
    }
    return link;
}

}  // namespace zv
