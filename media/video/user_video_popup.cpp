/*
 * Runs one pop-up's life. Open shows it for a user. Deliver, which may run on any thread, either
 * passes a picture to the player or posts a request to the GUI thread, where OpenRenderer builds a
 * player for that size. Reset and ReleaseRenderer bring the pop-up back to idle. The state goes
 * from idle to waiting on a first or resized picture, from waiting to playing when the player
 * connects, and back to idle on failure or reset; lock_ guards the state, the size and the player.
 * The pool hands out pop-ups from a free list, makes a new one only when that list is empty, and
 * takes them back.
 */
#include "media/video/user_video_popup.h"

#include <algorithm>

#include "config/skin/vir_button.h"
#include "media/video/video_messages.h"

namespace zv {

CUserVideoPopupWnd::CUserVideoPopupWnd(MessageLoop& loop, PlayerFactory players)
    : loop_(loop), players_(std::move(players)), window_(loop.CreateWindow(*this)), caption_(u"当前麦无人") {}

CUserVideoPopupWnd::~CUserVideoPopupWnd() {
    loop_.DestroyWindow(window_);
    // ReleaseRenderer takes the lock, so a Deliver still running on an engine thread finishes
    // before the player goes away.
    ReleaseRenderer();
}

void CUserVideoPopupWnd::Open(std::uint32_t userId, const std::u16string& caption, int x, int y) {
    userId_ = userId;
    caption_ = caption;
    // Clearing the bars keeps the previous user's spectrum off the new caption.
    bars_.fill(0);
    if (view_) {
        view_->Refresh();
        view_->ShowPopup(true, x, y);
    }
}

void CUserVideoPopupWnd::Reset() {
    if (view_) view_->ShowPopup(false, 0, 0);
    ReleaseRenderer();
    userId_ = 0;
    caption_ = u"当前麦无人";
    bars_.fill(0);
    if (view_) view_->Refresh();
}

void CUserVideoPopupWnd::ReleaseRenderer() {
    std::lock_guard guard(lock_);
    if (player_) {
        player_->StopVideoPlay();
        player_->UninitDevice();
        player_.reset();
    }
    // Idle with a zero size makes the next delivered picture request a fresh renderer, whatever
    // its size.
    state_ = kPopupIdle;
    width_ = height_ = 0;
}

void CUserVideoPopupWnd::Deliver(const std::uint8_t* rgb, std::size_t bytes, int width, int height) {
    std::lock_guard guard(lock_);
    // Only a playing renderer of exactly the picture's size takes the bytes: a 320x240 picture
    // while playing 320x240 goes straight to the player, while 640x480 falls through and asks for
    // a new renderer.
    if (state_ == kPopupPlaying && width == width_ && height == height_) {
        player_->DeliverData(rgb, static_cast<int>(bytes));
        return;
    }
    // One request at a time: pictures that arrive before the GUI thread has opened the renderer
    // are dropped.
    if (state_ == kPopupWaiting) return;
    // First picture, or the sender changed its size: a renderer for this size.
    width_ = width;
    height_ = height;
    state_ = kPopupWaiting;
    loop_.Post(window_, UM_VIDEO_POPUP_RENDERER);
}

void CUserVideoPopupWnd::OpenRenderer() {
    std::lock_guard guard(lock_);
    // A Reset between the post and this message leaves the state idle, so the stale request does
    // nothing.
    if (state_ != kPopupWaiting) return;  // reset meanwhile
    // On a size change the old player is stopped before it is replaced.
    if (player_) {
        player_->StopVideoPlay();
        player_->UninitDevice();
    }
    // An empty factory, a null player or a failed Connect all end in idle, and the next picture
    // retries.
    player_ = players_ ? players_() : nullptr;
    if (!player_ || !view_ || !player_->Connect(view_->RendererWindow(), width_, height_, 0)) {
        player_.reset();
        state_ = kPopupIdle;  // the next picture tries again
        return;
    }
    // The picture sits inside the frame: 482x408 less the insets gives 480x360 at (1, 24).
    player_->SetVideoWindowPosition(kInsetX, kInsetY, kWidth - 2 * kInsetX, kHeight - 2 * kInsetY);
    player_->StartVideoPlay();
    player_->ShowVideoPic(true);
    player_->ShowVideoWindow(true);
    state_ = kPopupPlaying;
}

void CUserVideoPopupWnd::SetBars(const std::array<int, SpectrumMeter::kBandCount>& bars) {
    bars_ = bars;
    if (view_) view_->Refresh();
}

int CUserVideoPopupWnd::State() const {
    std::lock_guard guard(lock_);
    return state_;
}

LResult CUserVideoPopupWnd::OnMessage(unsigned msg, WParam wParam, LParam) {
    if (msg == UM_VIDEO_POPUP_RENDERER) OpenRenderer();
    else if (msg == UM_VIRBTN_CLICK && wParam == kIdClose) {
        // Closing gives the pop-up back to its pool, which drops this handler: run a copy.
        if (auto close = onClose) close();
    }
    return 0;
}

CUserVideoPopupWnd& CUserVideoPopupPool::Take() {
    // A new pop-up is made only when none is free, and onCreated runs before it is handed out, so
    // the views are attached by the time the caller opens it.
    if (free_.empty()) {
        popups_.push_back(std::make_unique<CUserVideoPopupWnd>(loop_, players_));
        if (onCreated) onCreated(*popups_.back());
        free_.push_back(popups_.back().get());
    }
    CUserVideoPopupWnd* popup = free_.back();
    free_.pop_back();
    return *popup;
}

void CUserVideoPopupPool::Return(CUserVideoPopupWnd& popup) {
    // The holder's handler is dropped before the pop-up can be taken again, so a reused pop-up's
    // close never reaches its previous holder.
    popup.onClose = nullptr;
    popup.Reset();
    // Returning a pop-up twice still lists it once in free_, so Take cannot hand it to two
    // holders.
    if (std::find(free_.begin(), free_.end(), &popup) == free_.end()) free_.push_back(&popup);
}

}  // namespace zv
