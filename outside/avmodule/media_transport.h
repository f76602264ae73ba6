#pragma once
// The engine's one UDP socket toward its media relay: every datagram goes out
// and comes in here, and only the relay's datagrams are taken in. (The socket
// is not connected: a connected UDP socket turns the relay's absence into
// receive errors that would stop the receiving pipeline.) Registrations and
// subscriptions are kept
// here and repeated with every keep-alive, so a relay that restarts learns
// them again within a second.
#include <gio/gio.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>

#include "outside/avmodule/relay_protocol.h"

namespace zv::av {

class CMediaTransport {
public:
    CMediaTransport();
    ~CMediaTransport();
    CMediaTransport(const CMediaTransport&) = delete;
    CMediaTransport& operator=(const CMediaTransport&) = delete;

    GSocket* socket() const { return socket_; }
    // Points the socket at the relay; false when the host is not an address.
    bool SetServer(const std::string& host, int port);
    // Whether a datagram's sender is the relay.
    bool FromServer(GSocketAddress* from) const;
    // Nothing is sent while stopped; starting sends every entry at once.
    void SetRunning(bool running);

    // Thread-safe: called from the engine's streaming threads.
    void Send(const std::uint8_t* data, std::size_t size);

    void SetSender(std::uint32_t userId, int payload, bool on);
    void SetSubscription(std::uint32_t userId, int payload, bool on);
    void ClearSenders();
    void ClearSubscriptions();

    // A control datagram from the relay (receive thread).
    void HandleReply(const std::uint8_t* data, std::size_t size);

    // For tests and benchmarks: asks the relay for its counters; the answer
    // arrives later through HandleReply.
    void RequestRelayStats();
    std::optional<std::array<std::uint32_t, relay::kStatsCount>> relayStats() const;
    int acknowledged() const;

private:
    using Entry = std::pair<std::uint32_t, int>;
    void SendLocked(const std::uint8_t* data, std::size_t size);
    void SendRequest(relay::Request type, std::uint32_t userId, int payload);
    void SendAllLocked();
    void RefreshLoop();

    GSocket* socket_ = nullptr;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool running_ = false;
    GSocketAddress* server_ = nullptr;
    bool quit_ = false;
    std::set<Entry> senders_;
    std::set<Entry> subscriptions_;
    std::optional<std::array<std::uint32_t, relay::kStatsCount>> relayStats_;
    int acknowledged_ = 0;
    std::thread refresher_;
};

}  // namespace zv::av
