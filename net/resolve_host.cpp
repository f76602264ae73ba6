#include "net/resolve_host.h"

#include <arpa/inet.h>
#include <netdb.h>

namespace zv {

bool IsDottedAddress(const std::string& text) {
    in_addr a{};
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

std::string ResolveHost(const std::string& name) {
    if (IsDottedAddress(name)) return name;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    // An empty name skips the lookup; of the results, only the first address is used.
    if (name.empty() || getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res) return "0.0.0.0";
    char text[INET_ADDRSTRLEN] = "0.0.0.0";
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr, text, sizeof text);
    freeaddrinfo(res);
    return text;
}

}  // namespace zv
