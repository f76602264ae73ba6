/*
 * Keeps one registry for the process: the first Get builds it, Destroy drops it, and a later Get
 * builds a fresh one holding only the default.
 */
#include "config/platform_registry.h"

#include <algorithm>
#include <memory>

namespace zv {
namespace {
std::unique_ptr<PlatformRegistry> g_registry;
}

PlatformRegistry& PlatformRegistry::Get() {
    if (!g_registry) g_registry = std::make_unique<PlatformRegistry>();
    return *g_registry;
}

void PlatformRegistry::Destroy() { g_registry.reset(); }

const PlatformEntry& PlatformRegistry::Lookup(int id) const {
    // When ids repeat, the earliest added entry wins.
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const PlatformEntry& e) { return e.id == id; });
    return it == entries_.end() ? default_ : *it;
}

}  // namespace zv
