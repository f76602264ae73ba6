#include "net/head_image_store.h"

namespace zv {
namespace {

// Carries one picture-client notification over to the GUI thread:
// wParam = type, lParam = the two values packed (a high, b low).
constexpr unsigned UM_PICTURE_NOTIFY = 9528;

QImage Load(const std::filesystem::path& path) {
    QImage image;
    if (std::filesystem::exists(path)) image.load(QString::fromStdString(path.string()));
    return image;
}

}  // namespace

HeadImageStore::HeadImageStore(MessageLoop& loop, PictureClient& client)
    : loop_(loop), client_(client), window_(loop.CreateWindow(*this)) {}

HeadImageStore::~HeadImageStore() { loop_.DestroyWindow(window_); }

QImage HeadImageStore::Get(HeadImageEntry& entry, int kind) {
    auto& images = images_[kind];
    if (auto it = images.find(entry.userId); it != images.end()) return it->second;
    const std::uint8_t bit = std::uint8_t(1u << kind);
    if (!(entry.headImageAsked & bit)) {
        // The info request is keyed by id alone: it covers both kinds.
        client_.RequestInfo(entry.userId, std::uint8_t(kind));
        entry.headImageAsked |= bit;
        QImage cached = Load(client_.ImagePath(entry.userId, kind));
        if (!cached.isNull()) return images[entry.userId] = cached;
    }
    return Default(entry.gender, kind);
}

QImage HeadImageStore::Default(std::int32_t gender, int kind) {
    if (gender != 0 && gender != 1) gender = 0;
    QImage& image = defaults_[kind][gender];
    if (image.isNull()) {
        const std::string name = std::to_string(gender) + (kind == 0 ? ".png" : "-1.png");
        image = Load(headImageDirectory_ / name);  // tried again next time while missing
    }
    return image;
}

void HeadImageStore::ReloadHeadImage(std::uint32_t userId, int kind) {
    if (kind != 0 && kind != 1) return;
    QImage image = Load(client_.ImagePath(userId, kind));
    // A file that does not decode leaves the older picture in place.
    if (!image.isNull()) images_[kind][userId] = image;
}

void HeadImageStore::ForgetHeadImage(std::uint32_t userId, int kind) {
    if (kind == 0 || kind == 1) images_[kind].erase(userId);
}

void HeadImageStore::OnPictureNotify(int type, std::uint32_t a, std::uint32_t b) {
    loop_.Post(window_, UM_PICTURE_NOTIFY, WParam(type), LParam(std::uint64_t(a) << 32 | b));
}

LResult HeadImageStore::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    if (msg == UM_PICTURE_NOTIFY)
        HandleNotify(int(wParam), std::uint32_t(std::uint64_t(lParam) >> 32), std::uint32_t(lParam));
    return 0;
}

void HeadImageStore::HandleNotify(int type, std::uint32_t a, std::uint32_t b) {
    switch (type) {
        case 0: Deliver(done_, a, b); break;
        case 1:
            ReloadHeadImage(a, int(b));
            Deliver(changed_, a, b);
            break;
        case 2: Deliver(progress_, a, b); break;
        default: break;
    }
}

void HeadImageStore::Deliver(const std::vector<Subscriber>& list, WParam a, LParam b) {
    // Windows that are gone stay listed and are skipped.
    for (const Subscriber& s : list)
        if (loop_.IsWindow(s.window)) loop_.Send(s.window, s.message, a, b);
}

}  // namespace zv
