/*
 * Maps a download address to a file in one cache folder, or refuses it. EffectCacheFile strips the
 * scheme, the query and the fragment, takes the text after the last slash and accepts it only when
 * IsEffectFileName does.
 */
#include "gift/effects/effect_cache.h"

#include <algorithm>
#include <array>

namespace zv {
namespace {

bool Plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

bool IsEffectFileName(std::string_view name) {
    const auto dot = name.find('.');
    // There must be exactly one dot and it cannot come first, so ".gif", "a.b.gif" and a name with
    // no extension are all refused.
    if (name.size() > 64 || dot == 0 || dot == std::string_view::npos || name.find('.', dot + 1) != std::string_view::npos)
        return false;
    if (!std::all_of(name.begin(), name.begin() + std::ptrdiff_t(dot), Plain)) return false;
    constexpr std::array<std::string_view, 3> kExtensions{"gif", "webp", "png"};
    // The extension must match exactly in lowercase, so "rose.GIF" fails.
    return std::find(kExtensions.begin(), kExtensions.end(), name.substr(dot + 1)) != kExtensions.end();
}

std::optional<std::filesystem::path> EffectCacheFile(std::string_view url, const std::filesystem::path& cacheDir) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!url.starts_with(scheme)) continue;
        std::string_view rest = url.substr(scheme.size());
        rest = rest.substr(0, rest.find_first_of("?#"));
        const auto slash = rest.rfind('/');
        if (slash == std::string_view::npos) return std::nullopt;  // no path at all
        const std::string_view name = rest.substr(slash + 1);
        if (!IsEffectFileName(name)) return std::nullopt;
        return cacheDir / std::string(name);
    }
    return std::nullopt;
}

}  // namespace zv
