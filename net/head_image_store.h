#pragma once
// HeadImageStore: the decoded head pictures by user id (large and small), the
// default pictures by gender, and the windows that want to hear of new
// pictures and of the own upload's progress. GUI thread only: the picture
// client's notifications are posted over to the store's window first.
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "net/picture_client.h"
#include "platform/window_runtime.h"

namespace zv {

enum HeadImageMessage : unsigned {
    UM_HEAD_IMAGE_CHANGED = 9525,    // (user id, kind)
    UM_HEAD_UPLOAD_DONE = 9526,      // (own user id, 0)
    UM_HEAD_UPLOAD_PROGRESS = 9527,  // (bytes sent, file size)
};

// The part of a user entry (room user or the own user) the store reads and marks.
struct HeadImageEntry {
    std::uint32_t userId = 0;
    std::int32_t gender = 0;
    std::uint8_t headImageAsked = 0;  // bit 0: large asked for, bit 1: small
};

class HeadImageStore final : public IWindowProc {
public:
    HeadImageStore(MessageLoop& loop, PictureClient& client);
    ~HeadImageStore();

    // The user's picture, asking the server once per entry and kind; the
    // cached file at once when there is one, else the gender's default (null
    // when that is missing too).
    QImage GetLargeHeadImage(HeadImageEntry& entry) { return Get(entry, 0); }
    QImage GetSmallHeadImage(HeadImageEntry& entry) { return Get(entry, 1); }
    // The folder of the default pictures ("<gender>.png", "<gender>-1.png").
    void SetHeadImageDirectory(std::filesystem::path folder) { headImageDirectory_ = std::move(folder); }
    void ReloadHeadImage(std::uint32_t userId, int kind);
    void ForgetHeadImage(std::uint32_t userId, int kind);

    void SubscribeImageChanged(WindowId window, unsigned message) { changed_.push_back({window, message}); }
    void SubscribeUploadDone(WindowId window, unsigned message) { done_.push_back({window, message}); }
    void SubscribeUploadProgress(WindowId window, unsigned message) { progress_.push_back({window, message}); }

    // The picture client's callback; any thread.
    void OnPictureNotify(int type, std::uint32_t a, std::uint32_t b);

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    struct Subscriber {
        WindowId window;
        unsigned message;
    };
    QImage Get(HeadImageEntry& entry, int kind);
    QImage Default(std::int32_t gender, int kind);
    void Deliver(const std::vector<Subscriber>& list, WParam a, LParam b);
    void HandleNotify(int type, std::uint32_t a, std::uint32_t b);

    MessageLoop& loop_;
    PictureClient& client_;
    std::filesystem::path headImageDirectory_;
    WindowId window_;
    std::map<std::uint32_t, QImage> images_[2];
    std::map<std::int32_t, QImage> defaults_[2];
    std::vector<Subscriber> changed_, done_, progress_;
};

}  // namespace zv
