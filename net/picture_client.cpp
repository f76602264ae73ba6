/*
 * Runs the picture server connection as a non-blocking TCP socket plus one receive thread. The
 * thread peeks a two-byte little-endian length, reads the whole message and dispatches it by
 * decoded kind. Download chunks go into a .tmp file that is renamed over the cached .png, and an
 * accepted upload is streamed back as chunks. The socket and upload target sit under
 * connectionLock_, pending images and downloads under pendingImagesLock_, and pending info ids
 * under their own lock. running_ and stopRequested_ coordinate the end of the thread.
 */
#include "net/picture_client.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "outside/crypt/md5.h"
#include "platform/files.h"

namespace zv {
namespace {

// The client whose receive thread is running on this thread, if any.
thread_local const PictureClient* receiveThreadOf = nullptr;

void Sleep(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Non-blocking connect, waited for at most `timeoutMs`; the socket stays non-blocking.
int ConnectTo(const std::string& host, std::uint16_t port, unsigned timeoutMs) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // On a non-blocking socket connect normally fails with EINPROGRESS; any other errno ends the
    // attempt at once. A connect that succeeds immediately skips the wait.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        pollfd p{fd, POLLOUT, 0};
        int error = errno == EINPROGRESS ? 0 : errno;
        socklen_t size = sizeof error;
        // A poll that times out or fails counts as ETIMEDOUT; otherwise SO_ERROR gives the
        // connect's outcome. Any error closes the socket and returns -1.
        if (error == 0 && (::poll(&p, 1, int(timeoutMs)) != 1 ||
                           ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0))
            error = ETIMEDOUT;
        if (error != 0) {
            ::close(fd);
            return -1;
        }
    }
    return fd;
}

bool AllZero(const PicDigest& d) {
    return std::all_of(d.begin(), d.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

PictureClient::~PictureClient() {
    Stop();
    // Stop waits at most kStopWaitMs, but this join blocks until a slower receive thread has
    // ended.
    if (thread_.joinable()) thread_.join();
}

void PictureClient::SetServer(const std::string& host, std::uint16_t port) {
    if (host.empty() || port == 0) return;
    // Host and port are written under the connection lock because Start reads them under it. An
    // already open socket is kept until it closes.
    std::lock_guard lock(connectionLock_);
    enabled_ = true;
    serverHost_ = host;
    serverPort_ = port;
}

bool PictureClient::Start() {
    if (!enabled_) return false;
    std::lock_guard lock(connectionLock_);
    // An open socket is reused; only a closed one (-1) is connected again. SendLocked calls this
    // while already holding the recursive connection lock.
    if (socket_ < 0) {
        socket_ = ConnectTo(serverHost_, serverPort_, kConnectTimeoutMs);
        if (socket_ < 0) return false;
    }
    if (!running_) {
        if (thread_.joinable()) thread_.join();  // an earlier thread that has ended
        // Both flags are reset before the thread starts so that a stop flag left from the last run
        // does not end the new loop at once.
        running_ = true;
        stopRequested_ = false;
        thread_ = std::thread([this] {
            // Marking the thread lets FailConnection tell that it runs on this client's own
            // receive thread, which must not wait for itself.
            receiveThreadOf = this;
            ReceiveLoop();
        });
    }
    return true;
}

void PictureClient::Disconnect() {
    uploading_ = false;
    {
        // The pending-images lock is released before the connection lock is taken, keeping the
        // stated lock order. Clearing the set lets the same pictures be asked for again after
        // reconnecting.
        std::lock_guard lock(pendingImagesLock_);
        pendingImages_.clear();
        CloseDownloads();
    }
    std::lock_guard lock(connectionLock_);
    // With socket_ at -1, Receive returns -2 and the receive thread leaves its loop.
    CloseSocketLocked();
}

void PictureClient::Stop() {
    Disconnect();
    // The flag also stops a thread that is in the middle of handling a message when the socket
    // closes.
    stopRequested_ = true;
    WaitForThread();
}

void PictureClient::WaitForThread() {
    std::unique_lock lock(threadEndLock_);
    // ReceiveLoop clears running_ under threadEndLock_ before notifying, so the wake-up cannot be
    // missed between the check and the wait.
    threadEnded_.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [this] { return !running_; });
    // A thread that has not ended by now is joined by the next Start or at destruction.
    if (!running_ && thread_.joinable()) thread_.join();
}

bool PictureClient::Send(std::string_view bytes) {
    if (!running_) return false;
    bool sent;
    {
        // The whole buffer goes out under one lock, so messages from the GUI and receive threads
        // never interleave.
        std::lock_guard lock(connectionLock_);
        sent = SendLocked(bytes);
    }
    // FailConnection is called only after the lock is released, because Disconnect takes the
    // pending-images lock first.
    if (!sent) FailConnection();
    return sent;
}

bool PictureClient::SendLocked(std::string_view bytes) {
    while (!bytes.empty()) {
        // A socket closed meanwhile is reopened by Start, which re-enters the recursive lock held
        // by the caller.
        if (socket_ < 0 && !Start()) return false;
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE signal.
        const ssize_t n = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            // A partial send drops the bytes already sent and loops for the rest. A return of 0
            // falls to the last branch and fails.
            bytes.remove_prefix(std::size_t(n));
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            Sleep(kPollMs);
        } else {
            return false;
        }
    }
    return true;
}

void PictureClient::RequestInfo(std::uint32_t userId, std::uint8_t kind) {
    {
        std::lock_guard lock(pendingInfoLock_);
        // An id leaves the set only when its reply arrives, so repeating a request for it before
        // then sends nothing.
        if (!pendingInfo_.insert(userId).second) return;
    }
    Send(BuildPicInfoRequest(userId, kind));  // the id stays pending even when this fails
}

void PictureClient::RequestImage(std::uint32_t userId, std::uint8_t kind) {
    bool sent = false;
    {
        std::lock_guard lock(pendingImagesLock_);
        const Key key{userId, kind};
        // The pending-images lock is held before the connection lock, as the lock order requires.
        // A key is marked pending only after its request was sent.
        if (pendingImages_.count(key) || !running_) return;
        std::lock_guard connection(connectionLock_);
        sent = SendLocked(BuildPicImageRequest(userId, kind));
        if (sent) pendingImages_.insert(key);
    }
    // A failed send cleans up outside the pending-images lock, which it takes itself.
    if (!sent) FailConnection();
}

void PictureClient::FailConnection() {
    Disconnect();
    stopRequested_ = true;
    // The receive thread itself ends when it next looks at stopRequested.
    if (receiveThreadOf != this) WaitForThread();
}

bool PictureClient::Upload(const std::filesystem::path& path) {
    // Only one upload runs at a time; every failing path below clears the flag again.
    if (uploading_.exchange(true)) return false;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Opening the file checks that it is readable before the server is told about it. The size is
    // cut to 32 bits for the message.
    std::FILE* probe = ec ? nullptr : std::fopen(path.c_str(), "rb");
    if (!probe) {
        uploading_ = false;
        return false;
    }
    std::fclose(probe);
    if (!running_) Start();
    {
        // The receive thread reads these under the same lock when the server answers.
        std::lock_guard lock(connectionLock_);
        uploadPath_ = path;
        uploadUserId_ = ownUserId_;
    }
    // Send fails when Start could not bring the thread up, which ends the attempt.
    if (!Send(BuildPicUploadStart(ownUserId_, std::uint32_t(size)))) {
        uploading_ = false;
        return false;
    }
    return true;
}

std::filesystem::path PictureClient::ImagePath(std::uint32_t userId, int kind) const {
    // Kind 0 goes to "Big" and any other kind to "Small": user 42 with kind 1 gives
    // <cacheRoot>/Small/42.png.
    return cacheRoot_ / (kind == 0 ? "Big" : "Small") / (std::to_string(userId) + ".png");
}

std::filesystem::path PictureClient::TempPath(std::uint32_t userId, int kind) const {
    return cacheRoot_ / (kind == 0 ? "Big" : "Small") / (std::to_string(userId) + ".tmp");
}

void PictureClient::CreateCacheFolders(const std::filesystem::path& platformDirectory) {
    cacheRoot_ = platformDirectory / "Remote" / "Header";
    std::error_code ec;
    // Errors are ignored through `ec`; cacheRoot_ is set even when the folders cannot be made.
    for (const char* kind : {"Big", "Small"}) std::filesystem::create_directories(cacheRoot_ / kind, ec);
}

void PictureClient::CloseDownloads() {
    // The caller holds the pending-images lock, which guards downloads_.
    for (auto& [key, download] : downloads_) std::fclose(download.file);
    downloads_.clear();  // their .tmp files stay until the next download of the picture
}

void PictureClient::CloseSocketLocked() {
    if (socket_ < 0) return;
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    // The caller holds the connection lock.
    socket_ = -1;
}

void PictureClient::Emit(int type, std::uint32_t a, std::uint32_t b) {
    if (notify_) notify_(type, a, b);
}

int PictureClient::Receive(std::uint8_t* into, std::size_t size, bool peek) {
    std::lock_guard lock(connectionLock_);
    if (socket_ < 0) return -2;
    // The lock is held for a single non-blocking call only, so a waiting receive thread never
    // keeps senders out for long.
    const ssize_t n = ::recv(socket_, into, size, MSG_DONTWAIT | (peek ? MSG_PEEK : 0));
    if (n >= 0) return int(n);
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -1 : -2;
}

bool PictureClient::ReadMessage(std::uint8_t* buffer, std::size_t length) {
    std::size_t got = 0;
    while (got < length) {
        const int n = Receive(buffer + got, length - got, false);
        if (n == -1) {
            // On "nothing yet" the loop sleeps and retries. A closed stream (0) or an error (-2)
            // fails the read.
            Sleep(kPollMs);
            continue;
        }
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return true;
}

void PictureClient::ReceiveLoop() {
    // The buffer is allocated once for the thread's lifetime.
    std::vector<std::uint8_t> buffer(kPicMaxMessage);
    for (;;) {
        std::uint8_t head[2];
        const int n = Receive(head, sizeof head, true);
        if (n == -2) break;
        if (n < 2) {  // nothing yet, or a closed connection that a Send or Stop will notice
            Sleep(kPollMs);
            continue;
        }
        // The length is little-endian: bytes {0x10, 0x02} give 0x0210, 528 bytes. The peek left
        // both bytes unread, so ReadMessage reads them again as part of the message, and the
        // length counts them.
        const std::size_t length = head[0] | head[1] << 8;
        // A message larger than the receive buffer cannot be read: the connection ends.
        if (length == 0 || length > kPicMaxMessage || !ReadMessage(buffer.data(), length)) break;
        HandleMessage({buffer.data(), length});
        if (stopRequested_) break;
    }
    Disconnect();  // pendingInfo stays: those replies are not asked for again
    // running_ is cleared under threadEndLock_ so that WaitForThread's predicate and the wake-up
    // agree.
    std::lock_guard lock(threadEndLock_);
    running_ = false;
    threadEnded_.notify_all();
}

void PictureClient::HandleMessage(std::span<const std::uint8_t> message) {
    // A decoded value that is none of these four kinds is ignored.
    const PicServerMessage decoded = DecodePicMessage(message);
    if (auto* m = std::get_if<PicInfoReply>(&decoded)) OnInfoReply(*m);
    if (auto* m = std::get_if<PicImageHeader>(&decoded)) OnImageHeader(*m);
    if (auto* m = std::get_if<PicUploadAnswer>(&decoded)) OnUploadAnswer(*m);
    if (auto* m = std::get_if<PicImageChunk>(&decoded)) OnImageChunk(*m);
}

PicDigest PictureClient::FileDigest(std::uint32_t userId) const {
    PicDigest digest{};
    // Only the big picture (kind 0) is hashed. A missing file gives the all-zero digest.
    const auto bytes = ReadWholeFile(ImagePath(userId, 0));
    if (!bytes) return digest;
    const std::string hex = public_crypt::Md5Hex(bytes->data(), bytes->size());
    // Each pair of hex digits becomes one byte: "a1" becomes 0xA1.
    for (std::size_t i = 0; i < digest.size(); ++i) digest[i] = std::uint8_t(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    return digest;
}

void PictureClient::OnInfoReply(const PicInfoReply& reply) {
    {
        std::lock_guard lock(pendingInfoLock_);
        pendingInfo_.erase(reply.userId);
    }
    auto cached = digestCache_.find(reply.userId);
    // The cache is filled from disk once per user, then refreshed by FinishDownload.
    if (cached == digestCache_.end()) cached = digestCache_.emplace(reply.userId, FileDigest(reply.userId)).first;
    // With no cached file the digest is all zeros, so any non-zero server digest leads to a
    // download of both sizes. An all-zero server digest never does.
    if (cached->second == reply.digest || AllZero(reply.digest)) return;
    RequestImage(reply.userId, 0);
    RequestImage(reply.userId, 1);
}

void PictureClient::OnImageHeader(const PicImageHeader& header) {
    // Kind values above 1 and empty pictures are refused.
    if (header.size == 0 || header.imageKind > 1) return;
    std::lock_guard lock(pendingImagesLock_);
    const Key key{header.userId, header.imageKind};
    // A second header for a download already in progress is ignored.
    if (downloads_.count(key)) return;
    // The file name is made of the number alone: nothing the server sends names a path.
    std::FILE* file = std::fopen(TempPath(header.userId, header.imageKind).c_str(), "wb");
    if (file) downloads_[key] = Download{0, header.size, file};
}

void PictureClient::OnImageChunk(const PicImageChunk& chunk) {
    std::lock_guard lock(pendingImagesLock_);
    const Key key{chunk.userId, chunk.imageKind};
    auto it = downloads_.find(key);
    if (it == downloads_.end()) return;
    Download& download = it->second;
    // Bytes beyond the announced size are not written: the file never outgrows the header.
    const std::size_t n = std::min<std::size_t>(chunk.data.size(), download.size - download.received);
    if (n > 0) std::fwrite(chunk.data.data(), 1, n, download.file);
    download.received += std::uint32_t(n);
    // A chunk marked last finishes the download even when fewer bytes than announced have arrived.
    if (download.received == download.size || chunk.last != 0) FinishDownload(key, download);
}

void PictureClient::FinishDownload(const Key& key, Download& download) {
    std::fclose(download.file);
    std::error_code ec;
    // The old picture is removed before the rename. Errors in either step are ignored through
    // `ec`.
    std::filesystem::remove(ImagePath(key.first, key.second), ec);
    std::filesystem::rename(TempPath(key.first, key.second), ImagePath(key.first, key.second), ec);
    Emit(1, key.first, std::uint32_t(key.second));
    // The digest is always recomputed from the big file, even after a small-picture download.
    digestCache_[key.first] = FileDigest(key.first);
    pendingImages_.erase(key);
    // The map entry goes last because `download` refers into it. The caller holds the
    // pending-images lock.
    downloads_.erase(key);
}

void PictureClient::OnUploadAnswer(const PicUploadAnswer& answer) {
    std::filesystem::path path;
    std::uint32_t userId;
    {
        // The path and id are copied under the connection lock, which Upload used to write them.
        std::lock_guard lock(connectionLock_);
        path = uploadPath_;
        userId = uploadUserId_;
    }
    // Only an answer of 0 while an upload is in progress sends the file; any answer clears
    // uploading_ below.
    if (answer.result == 0 && uploading_) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::error_code ec;
        const auto size = std::uint32_t(std::filesystem::file_size(path, ec));
        bool complete = false;
        std::uint32_t sent = 0;
        std::vector<std::uint8_t> chunk(kPicChunkData);
        while (file) {
            const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), file);
            // A short read marks the last chunk. A file whose size is an exact multiple of
            // kPicChunkData ends with an empty chunk marked last.
            const bool last = n < chunk.size();
            if (!Send(BuildPicUploadChunk(userId, last, {chunk.data(), n}))) break;
            sent += std::uint32_t(n);
            // Progress is reported after each chunk as bytes sent against the file size.
            Emit(2, sent, size);
            if (last) {
                complete = true;
                break;
            }
        }
        if (file) std::fclose(file);
        if (complete) {
            // After a complete upload the source file itself is deleted, and both sizes are
            // requested again to fetch the server's copy.
            std::filesystem::remove(path, ec);
            Emit(0, userId, 0);
            RequestImage(userId, 0);
            RequestImage(userId, 1);
        }
    }
    uploading_ = false;
}

}  // namespace zv
