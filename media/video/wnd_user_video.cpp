/*
 * Holds the state of one video window (who is shown, flowers, mute marks and popup state) and
 * routes the engine's pictures and sound to the view or to a popped-out window. Frames with a
 * nonzero leading value are queued and drawn one per pacing-timer tick on the GUI thread. A
 * backlog that persists switches to drawing frames as they arrive. queueLock_ guards the frame
 * queue, and drawLock_ guards view_, popup_, videoShown_ changes and the snapshot folder against
 * Draw on the engine's thread.
 */
#include "media/video/wnd_user_video.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "config/skin/vir_button.h"
#include "media/video/snapshot.h"
#include "media/video/video_messages.h"
#include "platform/code_page.h"

namespace zv {
namespace {

constexpr const char16_t* kNobody = u"当前麦无人";

struct SnapshotFiles {
    std::filesystem::path folder, file;
};

// Deletes a SnapshotFiles carried in an LParam; it is posted alongside UM_VIDEO_SNAPSHOT, whose
// handler otherwise takes ownership.
void DropSnapshotFiles(LParam copy) { delete reinterpret_cast<SnapshotFiles*>(copy); }

std::int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CWndUserVideo::CWndUserVideo(const UserVideoEnv& env, int kind, int position)
    : loop_(env.loop), host_(env.host), popups_(env.popups), window_(loop_.CreateWindow(*this)), role_(kind),
      position_(position), name_(kNobody) {}

CWndUserVideo::~CWndUserVideo() {
    PopIn();
    loop_.DestroyWindow(window_);
}

void CWndUserVideo::SetView(IUserVideoView* view) {
    std::lock_guard guard(drawLock_);
    view_ = view;
}

void CWndUserVideo::Show(const VideoUser& user) {
    // The previous user's popup and queued frames are dropped first, so none of them reaches the
    // new user's window.
    PopIn();
    DropQueue();
    windowKind_ = role_;
    shownUserId_ = user.userId;
    nickname_ = user.nickname;
    name_ = user.nickname;
    videoShown_ = true;
    soundOn_ = true;
    popupState_ = kEmbedded;
    meter_.Reset();
    if (view_) view_->ResetPicture();
    loop_.SetTimer(window_, kMeterTimer, kMeterInterval);
    Refresh();
}

void CWndUserVideo::Clear() {
    PopIn();
    windowKind_ = kVideoEmpty;
    shownUserId_ = 0;
    nickname_.clear();
    name_ = kNobody;
    flowers_.clear();
    videoShown_ = true;
    soundOn_ = true;
    micMuted_ = false;
    cameraOff_ = false;
    visible_ = true;
    popupState_ = kEmbedded;
    meter_.Reset();
    loop_.KillTimer(window_, kMeterTimer);
    loop_.KillTimer(window_, kPacingTimer);
    DropQueue();
    directDraw_ = false;
    snapshotRequested_ = false;
    backlogCounter_ = 0;
    drawInterval_ = kStartInterval;
    if (view_) view_->ResetPicture();
    Refresh();
}

void CWndUserVideo::DropQueue() {
    // dropped is declared before the guard, so the frames are freed after the lock is released;
    // clearing drawTimerRunning_ lets the next queued frame post a new start.
    std::deque<FrameBlock> dropped;
    std::lock_guard guard(queueLock_);
    dropped.swap(frameQueue_);
    drawTimerRunning_ = false;
}

void CWndUserVideo::SetFlowerCount(int n) {
    flowers_.clear();
    // Negative counts show as 0; the digits are widened one by one, e.g. 120 becomes u"120".
    for (char c : std::to_string(n < 0 ? 0 : n)) flowers_.push_back(char16_t(c));
    Refresh();
}

void CWndUserVideo::ShowUser(std::uint32_t userId, const std::string& nicknameUtf8) {
    if (userId == 0) {
        Clear();
        return;
    }
    Show({userId, Utf8ToWide(nicknameUtf8), 0});
}

void CWndUserVideo::SetVisible(bool visible) {
    visible_ = visible;
    Refresh();
}

void CWndUserVideo::SetMicMuted(bool muted) {
    micMuted_ = muted;
    Refresh();
}

void CWndUserVideo::SetCameraOff(bool off) {
    cameraOff_ = off;
    Refresh();
}

void CWndUserVideo::OnVideoFrame(std::uint32_t leading, const std::uint8_t* pixels, int byteCount, int width,
                                 int height) {
    const std::size_t bytes = PictureBytes(pixels, byteCount, width, height);
    if (bytes == 0) return;  // sizes that do not fit the bytes: nothing to show
    // Unpaced frames, and every frame once direct drawing is on, are drawn at once on the calling
    // thread.
    if (leading == 0 || directDraw_) {
        Draw(pixels, bytes, width, height);
        return;
    }
    FrameBlock block = FrameBlock::Copy(leading, pixels, bytes, width, height);
    // If the copy could not be made, the frame is drawn at once rather than lost.
    if (!block.pixels) {
        Draw(pixels, bytes, width, height);
        return;
    }
    bool start = false;
    {
        std::lock_guard guard(queueLock_);
        frameQueue_.push_back(std::move(block));
        // Only the frame that finds no timer running posts the start, so a burst of frames posts
        // one message.
        start = !drawTimerRunning_;
        drawTimerRunning_ = true;
    }
    // Timers belong to the GUI thread: it starts the pacing.
    if (start) loop_.Post(window_, UM_VIDEO_START_PACING);
}

void CWndUserVideo::OnAudio(const std::uint8_t* samples, int byteCount) {
    const std::int64_t now = SteadyMs();
    std::int64_t last = lastAudioMs_;
    // Feeds at most one buffer per kAudioSpacingMs; the compare-exchange stops two threads that
    // read the same old time from both feeding.
    if (now - last < kAudioSpacingMs || !lastAudioMs_.compare_exchange_strong(last, now)) return;
    meter_.Feed(samples, byteCount);
}

void CWndUserVideo::OnPacingTick() {
    std::size_t queued = QueuedCount();
    // Each queued frame takes one off kStartInterval, down to kMinInterval once kStartInterval −
    // kMinInterval or more frames are queued.
    const unsigned target = queued >= kStartInterval - kMinInterval ? kMinInterval : unsigned(kStartInterval - queued);
    const unsigned step = target > drawInterval_ ? target - drawInterval_ : drawInterval_ - target;
    // The timer restarts only when the target moves 10 or more from the current interval: 40 to 33
    // keeps the timer, while 40 to 30 restarts it.
    if (step >= 10) {
        loop_.SetTimer(window_, kPacingTimer, target);
        drawInterval_ = target;
    }
    // One frame is drawn per tick; while video is off, frames stay queued and the backlog check
    // below ends up dropping them.
    if (queued > 0 && videoShown_) {
        FrameBlock block;
        {
            std::lock_guard guard(queueLock_);
            if (!frameQueue_.empty()) {
                block = std::move(frameQueue_.front());
                frameQueue_.pop_front();
            }
        }
        if (block.pixels) Draw(block.pixels.get(), block.byteCount, int(block.width), int(block.height));
    }
    // backlogCounter_ rises on each tick that leaves more than kBacklogQueue frames and falls
    // otherwise; passing kBacklogLimit switches to direct drawing.
    if (QueuedCount() <= kBacklogQueue) {
        --backlogCounter_;
        return;
    }
    if (++backlogCounter_ <= kBacklogLimit) return;
    // The screen cannot keep up: drop the backlog and draw pictures as they come.
    loop_.KillTimer(window_, kPacingTimer);
    DropQueue();
    backlogCounter_ = 0;
    directDraw_ = true;
}

void CWndUserVideo::Draw(const std::uint8_t* rgb, std::size_t bytes, int width, int height) {
    // May run on the engine's thread; holding drawLock_ keeps view_, popup_ and videoShown_ from
    // changing mid-draw.
    std::lock_guard guard(drawLock_);
    if (!videoShown_) return;
    if (snapshotRequested_.exchange(false)) TakeSnapshot(rgb, width, height);
    if (popup_) popup_->Deliver(rgb, bytes, width, height);
    else if (view_) view_->DrawPicture(rgb, width, height);
}

void CWndUserVideo::TakeSnapshot(const std::uint8_t* rgb, int width, int height) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    auto* files = new SnapshotFiles;
    files->folder = snapshotFolder_;
    bool written = false;
    // The name comes from local time plus a random number below 9999. The host hears of the files
    // on the GUI thread through the posted message.
    files->file = SaveSnapshot(files->folder, SnapshotName(local, std::rand() % 9999), rgb, width, height, written);
    // The hint opens whether or not the file could be written.
    loop_.Post(window_, UM_VIDEO_SNAPSHOT, 0, reinterpret_cast<LParam>(files), DropSnapshotFiles);
}

void CWndUserVideo::OnMeterTick() {
    if (!shownUserId_ || !meter_.Enabled() || !soundOn_) return;
    // A stream that stopped sending sound shows a quiet meter, not its last bars.
    if (SteadyMs() - lastAudioMs_ > kMeterSilenceMs) meter_.Reset();
    meter_.Compute();
    // A popped-out window gets the bars directly; otherwise Refresh makes the embedded view
    // repaint, and its paint reads them.
    if (popup_) popup_->SetBars(meter_.Bars());
    else Refresh();
}

std::size_t CWndUserVideo::QueuedCount() const {
    std::lock_guard guard(queueLock_);
    return frameQueue_.size();
}

bool CWndUserVideo::DrawTimerRunning() const {
    std::lock_guard guard(queueLock_);
    return drawTimerRunning_;
}

LResult CWndUserVideo::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    switch (msg) {
        case WM_TIMER:
            if (wParam == kPacingTimer) OnPacingTick();
            else if (wParam == kMeterTimer) OnMeterTick();
            break;
        case UM_VIDEO_START_PACING:
            // The queue may have been dropped after the start was posted; the flag is then already
            // off and no timer starts.
            if (DrawTimerRunning()) {
                loop_.SetTimer(window_, kPacingTimer, kStartInterval);
                drawInterval_ = kStartInterval;
            }
            break;
        case UM_VIDEO_SNAPSHOT: {
            // Taking ownership here frees the posted SnapshotFiles once the host has been told.
            std::unique_ptr<SnapshotFiles> files(reinterpret_cast<SnapshotFiles*>(lParam));
            host_.SnapshotTaken(files->folder, files->file);
            break;
        }
        case UM_VIRBTN_CLICK: OnClick(unsigned(wParam)); break;
        case UM_VIDEO_DOUBLE_CLICK: OnDoubleClick(); break;
        default: break;
    }
    return 0;
}

void CWndUserVideo::OnClick(unsigned id) {
    if (id == kIdTakeThisMic) {
        // Take-mic is the only button that works without a shown user, and it works only on an
        // empty public window.
        if (role_ == kVideoPublic && windowKind_ == kVideoEmpty) host_.RequestPublicMic(position_);
        return;
    }
    if (!shownUserId_) return;
    switch (id) {
        case kIdVideoName: OnDoubleClick(); break;
        case kIdVideoColourBar:
        case kIdVideoFlowers: host_.SendColourBar(shownUserId_, std::rand() % 10); break;
        case kIdVideoMenu: OpenMenu(); break;
        case kIdPopOut:
            if (popupState_ == kPoppedOut) PopIn();
            else if (popupState_ == kEmbedded) PopOut();
            break;
        case kIdVideoToggle: SwitchVideo(); break;
        case kIdSoundToggle: soundOn_ = host_.SwitchSound(*this, !soundOn_); break;
        case kIdSnapshot: {
            // Named here: the picture may be drawn on the engine's thread, which must not ask the room.
            std::lock_guard guard(drawLock_);
            snapshotFolder_ = SnapshotFolder(host_.ProgramDirectory(), host_.OwnId());
            snapshotRequested_ = true;
            break;
        }
        case kIdClosePrivate:
            if (windowKind_ == kVideoPrivate) host_.StopWatchingPrivate(*this);
            break;
        default: break;
    }
    Refresh();
}

void CWndUserVideo::OnDoubleClick() {
    if (shownUserId_) host_.SelectUser(shownUserId_);
}

std::vector<VideoMenuItem> CWndUserVideo::MenuItems() const {
    const std::optional<VideoUser> user = shownUserId_ ? host_.FindUser(shownUserId_) : std::nullopt;
    if (!user) return {};
    // The take-off item is enabled only when one of the four flag bits tested here is set.
    const bool onMic = (user->userFlags & (0x01 | 0x02 | 0x04 | 0x10)) != 0;
    return {{VideoUserMenu::kSeal, u"盖章", true},
            {VideoUserMenu::kTakeOffMic, u"抱下麦", onMic},
            {VideoUserMenu::kUserInfo, u"用户信息", true},
            {VideoUserMenu::kCopyNickname, u"复制呢称", true},
            {VideoUserMenu::kCopyId, u"复制ID", true},
            {VideoUserMenu::kChatTarget, u"选为聊天对象", true},
            {VideoUserMenu::kGiftTarget, u"选为赠送对象", true},
            {VideoUserMenu::kLocate, u"用户定位", true}};
}

void CWndUserVideo::OpenMenu() {
    const std::vector<VideoMenuItem> items = MenuItems();
    if (items.empty() || !view_) return;
    const int chosen = view_->PopupMenu(items);
    // A -1 from a dismissed menu, an out-of-range index and a disabled item are all ignored.
    if (chosen < 0 || std::size_t(chosen) >= items.size() || !items[std::size_t(chosen)].enabled) return;
    // The user may have left while the menu was open.
    const std::optional<VideoUser> user = shownUserId_ ? host_.FindUser(shownUserId_) : std::nullopt;
    if (!user) return;
    // The two copy items are handled here; every other item goes to the host with the user id.
    switch (const VideoUserMenu item = items[std::size_t(chosen)].item) {
        case VideoUserMenu::kCopyNickname: host_.CopyText(user->nickname); break;
        case VideoUserMenu::kCopyId: {
            std::u16string id;
            for (char c : std::to_string(user->userId)) id.push_back(char16_t(c));
            host_.CopyText(id);
            break;
        }
        default: host_.UserMenu(item, user->userId); break;
    }
}

// Does nothing while video is off; the caption is the nickname followed by the id in brackets,
// e.g. abc(123).
void CWndUserVideo::PopOut() {
    if (!videoShown_) return;
    CUserVideoPopupWnd& popup = popups_.Take();
    std::u16string caption = nickname_ + u"(";
    for (char c : std::to_string(shownUserId_)) caption.push_back(char16_t(c));
    caption += u")";
    int x = 0, y = 0;
    if (view_) view_->ScreenPosition(x, y);
    popup.onClose = [this] {
        PopIn();
        Refresh();
    };
    popup.Open(shownUserId_, caption, x, y);
    {
        std::lock_guard guard(drawLock_);
        // popup_ is set last, under the draw lock, so Draw feeds the popup only once it is open.
        popup_ = &popup;
    }
    popupState_ = kPoppedOut;
}

void CWndUserVideo::PopIn() {
    CUserVideoPopupWnd* popup = nullptr;
    {
        std::lock_guard guard(drawLock_);
        popup = std::exchange(popup_, nullptr);
    }
    if (popup) popups_.Return(*popup);
    // Only a popped-out state goes back to embedded; a hidden video stays hidden.
    if (popupState_ == kPoppedOut) popupState_ = kEmbedded;
}

void CWndUserVideo::SwitchVideo() {
    const bool on = !videoShown_;
    host_.SwitchVideo(*this, on);
    if (on) {
        videoShown_ = true;
        popupState_ = kEmbedded;
        return;
    }
    PopIn();
    popupState_ = kVideoHidden;
    // Cleared under the draw lock, so a frame being drawn finishes before video counts as off.
    std::lock_guard guard(drawLock_);
    videoShown_ = false;
}

std::u16string CWndUserVideo::ToolTip(unsigned id) const {
    switch (id) {
        case kIdPopOut: return popupState_ == kPoppedOut ? u"还原" : u"弹出视频窗口";
        case kIdVideoToggle: return u"关闭视频";
        case kIdSoundToggle: return u"打开声音";
        case kIdSnapshot: return u"拍照";
        case kIdClosePrivate: return u"关闭视频";
        default: return {};
    }
}

void CWndUserVideo::Refresh() {
    if (view_) view_->Refresh();
}

}  // namespace zv
