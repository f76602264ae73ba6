#pragma once
// PictureClient: the one connection to the picture server. The GUI thread
// asks for pictures and uploads the own one; a receive thread takes the
// server's messages, writes downloads to a temporary file that replaces the
// cached picture when complete, sends the upload's chunks and notifies.
//
// Lock order: pending images (which also guards the downloads) before the
// connection; the pending-info lock is never held while sending.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>

#include "net/picture_message.h"

namespace zv {

class PictureClient {
public:
    // type 0: upload finished (own id, 0); 1: picture downloaded (user, kind);
    // 2: upload progress (bytes sent, file size). Called on the receive thread.
    using Notify = std::function<void(int type, std::uint32_t a, std::uint32_t b)>;

    static constexpr unsigned kPollMs = 300;
    static constexpr unsigned kStopWaitMs = 3000;
    static constexpr unsigned kConnectTimeoutMs = 3000;

    // Not enabled, no connection; CreateCacheFolders names the cache.
    PictureClient() = default;
    ~PictureClient();
    PictureClient(const PictureClient&) = delete;
    PictureClient& operator=(const PictureClient&) = delete;

    // An empty host or port 0 changes nothing; a usable one enables the client.
    void SetServer(const std::string& host, std::uint16_t port);
    bool Start();
    void Disconnect();
    void Stop();
    bool Send(std::string_view bytes);
    bool SendPicKeepAlive() { return Send(BuildPicKeepAlive()); }
    void RequestInfo(std::uint32_t userId, std::uint8_t kind);
    void RequestImage(std::uint32_t userId, std::uint8_t kind);
    // Uploads the file as the picture of the own user (SetOwnUserId).
    bool Upload(const std::filesystem::path& path);
    bool IsUploading() const { return uploading_; }
    void SetOwnUserId(std::uint32_t userId) { ownUserId_ = userId; }
    void SetNotify(Notify notify) { notify_ = std::move(notify); }

    std::filesystem::path ImagePath(std::uint32_t userId, int kind) const;
    std::filesystem::path TempPath(std::uint32_t userId, int kind) const;
    // The cache folder for `platformDirectory` (a platform switch moves it), level by level.
    void CreateCacheFolders(const std::filesystem::path& platformDirectory);

    bool enabled() const { return enabled_; }
    bool running() const { return running_; }

    // The receive thread's handling of one whole message (public for the fuzz target).
    void HandleMessage(std::span<const std::uint8_t> message);

private:
    struct Download {
        std::uint32_t received = 0;
        std::uint32_t size = 0;
        std::FILE* file = nullptr;
    };
    using Key = std::pair<std::uint32_t, int>;

    void ReceiveLoop();
    // Peeks or reads under the connection lock: bytes, 0 at end of stream,
    // -1 for "nothing yet", -2 for an error or a closed socket.
    int Receive(std::uint8_t* into, std::size_t size, bool peek);
    bool ReadMessage(std::uint8_t* buffer, std::size_t length);
    void OnInfoReply(const PicInfoReply& reply);
    void OnImageHeader(const PicImageHeader& header);
    void OnImageChunk(const PicImageChunk& chunk);
    void OnUploadAnswer(const PicUploadAnswer& answer);
    void FinishDownload(const Key& key, Download& download);
    PicDigest FileDigest(std::uint32_t userId) const;
    void CloseDownloads();
    void CloseSocketLocked();
    void WaitForThread();
    // After a failed send: the connection closes and the receive thread ends.
    void FailConnection();
    void Emit(int type, std::uint32_t a, std::uint32_t b);
    bool SendLocked(std::string_view bytes);

    std::filesystem::path cacheRoot_;
    std::string serverHost_ = "127.0.0.1";
    std::uint16_t serverPort_ = 15001;
    std::atomic<bool> enabled_{false};
    int socket_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
    std::thread thread_;
    std::mutex threadEndLock_;
    std::condition_variable threadEnded_;
    std::atomic<bool> uploading_{false};
    std::filesystem::path uploadPath_;
    std::atomic<std::uint32_t> ownUserId_{0};
    std::uint32_t uploadUserId_ = 0;
    std::set<std::uint32_t> pendingInfo_;
    std::set<Key> pendingImages_;
    std::map<Key, Download> downloads_;
    std::map<std::uint32_t, PicDigest> digestCache_;  // receive thread only
    Notify notify_;

    std::recursive_mutex connectionLock_;  // a failing Send may Start again under it
    std::mutex pendingImagesLock_;
    std::mutex pendingInfoLock_;
};

}  // namespace zv
