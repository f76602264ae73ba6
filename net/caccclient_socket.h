#pragma once
// A non-blocking IPv4 TCP connection to the login or room server whose events
// arrive as window messages; it turns them and the byte stream into handler
// calls. It never retries, reconnects or sends on its own.
#include <atomic>
#include <cstdint>

#include "net/reassembly_buffer.h"
#include "net/send_queue.h"
#include "platform/window_runtime.h"

namespace zv {

class CACDefProcess;

class CACCClientSocket {
public:
    explicit CACCClientSocket(MessageLoop& loop);
    // Forgets the handle without closing it: owners call Close first.
    virtual ~CACCClientSocket();
    CACCClientSocket(const CACCClientSocket&) = delete;
    CACCClientSocket& operator=(const CACCClientSocket&) = delete;

    // Starts a connect to the dotted IPv4 `host` (no name lookup) with events
    // posted to `window` as `message`. Returns 1 (also when a socket is open
    // already, which is left alone), 0 when no socket could be set up.
    int Connect(WindowId window, const char* host, std::uint16_t port, unsigned message);
    // Returns 1 when an open socket was closed, else 0. Calls no handler.
    int Close();
    // One send of the whole buffer: -1 without a socket, 0 on success, else the
    // socket error code. Without a send queue a partial send is not detected.
    int Send(const void* data, int size);
    // From now on, bytes the socket cannot take at once wait (in order, at
    // most `maxBytes`) and go out when it can take more. A connection whose
    // queue would pass the bound is ended as closed (WSAECONNABORTED).
    void EnableSendQueue(std::size_t maxBytes) { sendQueue_ = SendQueue(maxBytes); }
    std::size_t SendQueueWaiting() const { return sendQueue_.Waiting(); }
    // The window passes its socket message's wParam and lParam here. Returns 0
    // when it handled a listed socket error, else 1.
    int OnSocketEvent(WParam wParam, LParam lParam);
    void SetHandler(CACDefProcess* handler) { handler_ = handler; }

    bool IsOpen() const { return fd_ != -1; }
    int handle() const { return fd_; }
    bool connectStarted() const { return connectStarted_ != 0; }

    // The owner's current server choice (-1 none); the socket never reads it.
    // Atomic because the latency monitor thread reads it.
    std::atomic<std::int32_t> serverIndex{-1};

private:
    void OnReadable();
    int QueueSend(const void* data, int size);
    void FlushSendQueue();

    MessageLoop& loop_;
    int fd_ = -1;
    CACDefProcess* handler_ = nullptr;
    std::int32_t connectStarted_ = 0;
    // Counts closes: tells whether a handler call ended this connection itself
    // (a new socket may reuse the old handle's number).
    unsigned closes_ = 0;
    ReassemblyBuffer buffer_;
    SendQueue sendQueue_;
    bool sendOverflowed_ = false;  // until the connection ends, nothing more goes out
};

// True for the error codes that end any event as OnSocketError.
bool IsListedSocketError(unsigned error);

}  // namespace zv
