#pragma once
#include <string>

namespace zv {

// The dotted IPv4 address of `name`: the name itself when it is one already,
// else the first address a lookup gives, or "0.0.0.0" when the lookup fails.
std::string ResolveHost(const std::string& name);

// True when `text` is a dotted IPv4 address.
bool IsDottedAddress(const std::string& text);

}  // namespace zv
