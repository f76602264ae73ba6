/*
 * Implements both the room's window pool and the host that every video window calls. Public
 * windows are fixed, numbered 1..3 when built and indexed 0..2 by the pool. Private windows are
 * created on demand up to kMaxPrivate and tracked in taken_ in hand-out order, so the longest-held
 * one can be reused when all are busy. Media toggles go to the switches object given to
 * SetSwitches; everything else is forwarded to a hook, and a missing switches object or hook makes
 * the call a no-op. Pop-ups reach players_ through a factory that reads it at call time, so
 * SetPlayers may come after construction.
 */
#include "media/video/user_video_windows.h"

#include <algorithm>

namespace zv {

CUserVideoWindows::CUserVideoWindows(MessageLoop& loop, IDialogs& dialogs)
    : loop_(loop), popups_(loop, [this] { return players_ ? players_() : nullptr; }), snapHint_(loop, dialogs) {
    for (int i = 0; i < kPublicCount; ++i)
        public_[std::size_t(i)] = std::make_unique<CWndUserVideo>(UserVideoEnv{loop, *this, popups_}, kVideoPublic, i + 1);
}

CUserVideoWindows::~CUserVideoWindows() = default;

void CUserVideoWindows::ClearAll() {
    for (auto& w : public_) w->Clear();
    // Iterates a copy because Free erases from taken_.
    for (CWndUserVideo* w : std::vector(taken_)) Free(w);
}

media::IVideoWindow* CUserVideoWindows::PublicWindow(int position) {
    // Zero-based here: position 0 is the window built for microphone 1, and anything outside 0..2
    // gives null.
    return position >= 0 && position < kPublicCount ? public_[std::size_t(position)].get() : nullptr;
}

media::IVideoWindow* CUserVideoWindows::PrivateWindow(std::uint32_t userId) {
    // A user already shown in a private window keeps that window.
    for (CWndUserVideo* w : taken_)
        if (w->ShownUserId() == userId) return w;
    CWndUserVideo* window = nullptr;
    // Any created window not in taken_ is free; the loop keeps the last such one.
    for (auto& w : private_)
        if (std::find(taken_.begin(), taken_.end(), w.get()) == taken_.end()) window = w.get();
    // New windows are made only while fewer than 6 exist.
    if (!window && private_.size() < kMaxPrivate) {
        private_.push_back(std::make_unique<CWndUserVideo>(UserVideoEnv{loop_, *this, popups_}, kVideoPrivate));
        window = private_.back().get();
        if (onPrivateCreated) onPrivateCreated(*window);
    }
    if (!window) {
        // All in use: the longest-held one is reused; its holder's media is the caller's to stop.
        window = taken_.front();
        taken_.erase(taken_.begin());
    }
    // Every hand-out, a reused one included, goes to the back, so the front is always the longest
    // held.
    taken_.push_back(window);
    return window;
}

media::IVideoWindow* CUserVideoWindows::FindWindow(std::uint32_t userId) {
    // A user id of 0 never matches a window.
    if (userId == 0) return nullptr;
    for (auto& w : public_)
        if (w->ShownUserId() == userId) return w.get();
    for (CWndUserVideo* w : taken_)
        if (w->ShownUserId() == userId) return w;
    return nullptr;
}

CWndUserVideo* CUserVideoWindows::Find(const media::IVideoWindow* window) const {
    for (auto& w : public_)
        if (w.get() == window) return w.get();
    for (auto& w : private_)
        if (w.get() == window) return w.get();
    return nullptr;
}

media::VideoWindowKind CUserVideoWindows::KindOf(const media::IVideoWindow* window) const {
    const CWndUserVideo* w = Find(window);
    // A window the pool does not know counts as public.
    return w && w->Role() == kVideoPrivate ? media::VideoWindowKind::Private : media::VideoWindowKind::Public;
}

void CUserVideoWindows::Free(media::IVideoWindow* window) {
    CWndUserVideo* w = Find(window);
    if (!w) return;
    w->Clear();
    // Public windows keep their slots; only private ones leave taken_, which frees them for
    // PrivateWindow.
    if (w->Role() == kVideoPrivate) std::erase(taken_, w);
}

std::uint32_t CUserVideoWindows::OwnId() const { return hooks.ownId ? hooks.ownId() : 0; }

std::filesystem::path CUserVideoWindows::ProgramDirectory() const {
    return hooks.programDirectory ? hooks.programDirectory() : std::filesystem::path();
}

std::optional<VideoUser> CUserVideoWindows::FindUser(std::uint32_t userId) const {
    return hooks.findUser ? hooks.findUser(userId) : std::nullopt;
}

void CUserVideoWindows::SwitchVideo(CWndUserVideo& window, bool on) {
    if (!switches_) return;
    // The own window switches the own camera's sending; any other window starts or stops watching
    // that user's pictures.
    if (window.ShownUserId() == OwnId()) switches_->SetCameraSending(on, true);
    else switches_->WatchPictures(window.ShownUserId(), on);
}

bool CUserVideoWindows::SwitchSound(CWndUserVideo& window, bool on) {
    // Without switches, the requested state is reported back unchanged.
    if (!switches_) return on;
    if (window.ShownUserId() == OwnId()) {
        switches_->SetMicrophoneOpen(on);
        return on;
    }
    // Silencing is the opposite of hearing, so `on` is inverted going in and the switch's answer
    // is inverted coming out.
    return !switches_->SetUserSilenced(window.ShownUserId(), !on);
}

namespace {

template <class Hook, class... Args>
void Call(const Hook& hook, Args... args) {
    if (hook) hook(args...);
}

}  // namespace

void CUserVideoWindows::StopWatchingPrivate(CWndUserVideo& window) { Call(hooks.stopWatchingPrivate, window.ShownUserId()); }

void CUserVideoWindows::RequestPublicMic(int position) { Call(hooks.requestPublicMic, position); }

void CUserVideoWindows::SendColourBar(std::uint32_t userId, int colour) { Call(hooks.sendColourBar, userId, colour); }

// A double click fans out to three hooks, and each missing hook is skipped on its own.
void CUserVideoWindows::SelectUser(std::uint32_t userId) {
    Call(hooks.chatTarget, userId);
    Call(hooks.giftTarget, userId);
    Call(hooks.locate, userId);
}

void CUserVideoWindows::UserMenu(VideoUserMenu item, std::uint32_t userId) {
    switch (item) {
        case VideoUserMenu::kSeal: Call(hooks.stampSeal, userId); break;
        case VideoUserMenu::kTakeOffMic: Call(hooks.takeOffMic, userId); break;
        case VideoUserMenu::kUserInfo: Call(hooks.showUserInfo, userId); break;
        case VideoUserMenu::kChatTarget: Call(hooks.chatTarget, userId); break;
        case VideoUserMenu::kGiftTarget: Call(hooks.giftTarget, userId); break;
        case VideoUserMenu::kLocate: Call(hooks.locate, userId); break;
        default: break;  // the copies are the window's own
    }
}

void CUserVideoWindows::CopyText(const std::u16string& text) { Call(hooks.copyText, text); }

void CUserVideoWindows::SnapshotTaken(const std::filesystem::path& folder, const std::filesystem::path& file) {
    // The snapshot hint belongs to the pool itself rather than to a room hook.
    snapHint_.Open(folder, file);
}

}  // namespace zv
