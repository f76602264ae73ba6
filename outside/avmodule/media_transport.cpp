/*
 * Owns one UDP socket bound to an ephemeral IPv4 port, the relay's address, and the sets of sender
 * and subscription entries, all guarded by one mutex. Once a server is set and running is on,
 * SetSender and SetSubscription send a request only when an entry actually changes. A background
 * thread resends a keep-alive and every entry every kRefreshMs. Media from the streaming threads
 * goes out through Send, and replies come back through HandleReply, which counts acknowledgements
 * and stores the relay's counters. The destructor stops the refresher thread before releasing the
 * GLib objects it uses.
 */
#include "outside/avmodule/media_transport.h"

#include <sys/socket.h>

#include <chrono>

namespace zv::av {

namespace {

// The first IPv4 address of a host name (media server texts are normally dotted already).
GInetAddress* Resolve(const std::string& host) {
    // Blocking lookup through the default resolver. IPv6 results are skipped because the socket is
    // IPv4. The chosen address gets its own reference so it outlives the freed list, and the
    // result is nullptr when no IPv4 address is found.
    GResolver* resolver = g_resolver_get_default();
    GList* addresses = g_resolver_lookup_by_name(resolver, host.c_str(), nullptr, nullptr);
    g_object_unref(resolver);
    GInetAddress* found = nullptr;
    for (GList* item = addresses; item && !found; item = item->next)
        if (g_inet_address_get_family(G_INET_ADDRESS(item->data)) == G_SOCKET_FAMILY_IPV4)
            found = G_INET_ADDRESS(g_object_ref(item->data));
    g_resolver_free_addresses(addresses);
    return found;
}

}  // namespace

CMediaTransport::CMediaTransport() {
    // Binding to the IPv4 any address with port 0 lets the system pick a free local port, which
    // becomes this engine's address as the relay sees it. If creation fails, socket_ stays null
    // and SetServer refuses every server.
    socket_ = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_DATAGRAM, G_SOCKET_PROTOCOL_UDP, nullptr);
    if (socket_) {
        GInetAddress* any = g_inet_address_new_any(G_SOCKET_FAMILY_IPV4);
        GSocketAddress* local = g_inet_socket_address_new(any, 0);
        g_socket_bind(socket_, local, FALSE, nullptr);
        g_object_unref(local);
        g_object_unref(any);
        // Room for a burst of pictures from several holders.
        g_socket_set_option(socket_, SOL_SOCKET, SO_RCVBUF, 1 << 20, nullptr);
    }
    // The refresher starts at once but sends nothing until SetRunning(true) and SetServer have
    // both happened, because SendLocked checks running_ and server_.
    refresher_ = std::thread([this] { RefreshLoop(); });
}

CMediaTransport::~CMediaTransport() {
    {
        std::lock_guard lock(mutex_);
        // quit_ is set under the mutex so the refresher cannot miss it between its check and its
        // wait. The join must come before the unrefs, because SendAllLocked on that thread uses
        // socket_ and server_.
        quit_ = true;
    }
    wake_.notify_all();
    refresher_.join();
    if (server_) g_object_unref(server_);
    if (socket_) g_object_unref(socket_);
}

bool CMediaTransport::SetServer(const std::string& host, int port) {
    // The port must lie in 1..65535 before narrowing to guint16, so 70000 is refused rather than
    // wrapping to 4464.
    if (!socket_ || port <= 0 || port > 65535) return false;
    // A dotted literal parses directly; only otherwise is the name resolved.
    GInetAddress* address = g_inet_address_new_from_string(host.c_str());
    if (!address) address = Resolve(host);
    if (!address) return false;
    GSocketAddress* server = g_inet_socket_address_new(address, static_cast<guint16>(port));
    g_object_unref(address);
    // The address is built outside the lock, so a slow resolve does not block Send; only the swap
    // is locked. Switching servers while running resends every entry at once, so the new relay
    // need not wait for the next refresh.
    std::lock_guard lock(mutex_);
    if (server_) g_object_unref(server_);
    server_ = server;
    if (running_) SendAllLocked();
    return true;
}

// Called from the receive probe for every datagram. A sender matches only with the same port and
// the same address, and nothing matches before SetServer.
bool CMediaTransport::FromServer(GSocketAddress* from) const {
    if (!G_IS_INET_SOCKET_ADDRESS(from)) return false;
    std::lock_guard lock(mutex_);
    if (!server_) return false;
    auto* a = G_INET_SOCKET_ADDRESS(from);
    auto* b = G_INET_SOCKET_ADDRESS(server_);
    return g_inet_socket_address_get_port(a) == g_inet_socket_address_get_port(b) &&
           g_inet_address_equal(g_inet_socket_address_get_address(a), g_inet_socket_address_get_address(b));
}

void CMediaTransport::SetRunning(bool running) {
    std::lock_guard lock(mutex_);
    running_ = running;
    // Stopping sends nothing more, so the relay drops this address's entries once kExpirySeconds
    // pass without a request.
    if (running) SendAllLocked();
}

void CMediaTransport::Send(const std::uint8_t* data, std::size_t size) {
    std::lock_guard lock(mutex_);
    SendLocked(data, size);
}

// Caller must hold mutex_.
void CMediaTransport::SendLocked(const std::uint8_t* data, std::size_t size) {
    // Lost datagrams (relay away, port unreachable) are the jitter buffer's business.
    if (running_ && server_)
        g_socket_send_to(socket_, server_, reinterpret_cast<const gchar*>(data), size, nullptr, nullptr);
}

// Must be called with mutex_ held, since it goes through SendLocked.
void CMediaTransport::SendRequest(relay::Request type, std::uint32_t userId, int payload) {
    const auto request = relay::EncodeRequest(type, userId, payload);
    SendLocked(request.data(), request.size());
}

// Keep-alive first, then every sender and every subscription, so a restarted relay can rebuild all
// of this address's state from one burst.
void CMediaTransport::SendAllLocked() {
    SendRequest(relay::Request::KeepAlive, 0, 0);
    for (const auto& [user, payload] : senders_) SendRequest(relay::Request::RegisterSender, user, payload);
    for (const auto& [user, payload] : subscriptions_) SendRequest(relay::Request::Subscribe, user, payload);
}

void CMediaTransport::SetSender(std::uint32_t userId, int payload, bool on) {
    std::lock_guard lock(mutex_);
    // insert reports false for an entry already present and erase returns 0 for an absent one, so
    // repeated calls send nothing. For example, SetSender(7, 99, true) twice sends one
    // RegisterSender.
    if (on ? senders_.insert({userId, payload}).second : senders_.erase({userId, payload}) > 0)
        SendRequest(on ? relay::Request::RegisterSender : relay::Request::UnregisterSender, userId, payload);
}

void CMediaTransport::SetSubscription(std::uint32_t userId, int payload, bool on) {
    std::lock_guard lock(mutex_);
    if (on ? subscriptions_.insert({userId, payload}).second : subscriptions_.erase({userId, payload}) > 0)
        SendRequest(on ? relay::Request::Subscribe : relay::Request::Unsubscribe, userId, payload);
}

void CMediaTransport::ClearSenders() {
    std::lock_guard lock(mutex_);
    // Each entry is unregistered before the set is emptied. While stopped these requests are not
    // sent, and the relay drops the entries on expiry instead.
    for (const auto& [user, payload] : senders_) SendRequest(relay::Request::UnregisterSender, user, payload);
    senders_.clear();
}

void CMediaTransport::ClearSubscriptions() {
    std::lock_guard lock(mutex_);
    for (const auto& [user, payload] : subscriptions_) SendRequest(relay::Request::Unsubscribe, user, payload);
    subscriptions_.clear();
}

void CMediaTransport::HandleReply(const std::uint8_t* data, std::size_t size) {
    // Parsing happens before taking the lock; a datagram that is not a valid reply changes
    // nothing.
    const auto reply = relay::ParseReply(data, size);
    if (!reply) return;
    std::lock_guard lock(mutex_);
    // Counts every Ok reply of any type, keep-alives included.
    if (reply->status == relay::Status::Ok) ++acknowledged_;
    // Only a Stats reply replaces the counters. RequestRelayStats clears them first, so a reader
    // can tell a fresh answer from none yet.
    if (reply->type == relay::Request::Stats) relayStats_ = reply->counters;
}

void CMediaTransport::RequestRelayStats() {
    std::lock_guard lock(mutex_);
    relayStats_.reset();
    SendRequest(relay::Request::Stats, 0, 0);
}

std::optional<std::array<std::uint32_t, relay::kStatsCount>> CMediaTransport::relayStats() const {
    std::lock_guard lock(mutex_);
    return relayStats_;
}

int CMediaTransport::acknowledged() const {
    std::lock_guard lock(mutex_);
    return acknowledged_;
}

void CMediaTransport::RefreshLoop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        // Returns on the timeout, on the destructor's notify or spuriously. quit_ is checked again
        // after waking so no refresh goes out once shutdown began; a spurious wake only adds an
        // extra refresh.
        wake_.wait_for(lock, std::chrono::milliseconds(relay::kRefreshMs));
        if (!quit_) SendAllLocked();
    }
}

}  // namespace zv::av
