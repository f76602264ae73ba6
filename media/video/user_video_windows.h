#pragma once
// The room's video windows: three public-microphone windows, a pool of
// floating private-microphone windows, the pop-ups and the snapshot hint. It
// is the window pool the media driver takes windows from, and the room side
// (IUserVideoHost) every window acts through: media switches go to the
// driver, the rest to the room's hooks.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "media/session/media_switches.h"
#include "media/session/video_window_port.h"
#include "media/video/user_video_host.h"
#include "media/video/user_video_popup.h"
#include "media/video/wnd_snap_hint.h"
#include "media/video/wnd_user_video.h"

namespace zv {

// The room operations the windows start, filled by the parts of the room
// that own them; a missing hook does nothing.
struct VideoRoomHooks {
    std::function<std::uint32_t()> ownId;
    std::function<std::filesystem::path()> programDirectory;
    std::function<std::optional<VideoUser>(std::uint32_t userId)> findUser;
    // Microphones.
    std::function<void(int position)> requestPublicMic;
    std::function<void(std::uint32_t userId)> stopWatchingPrivate;
    std::function<void(std::uint32_t userId)> takeOffMic;
    // Chat, gifts, seals and the user list.
    std::function<void(std::uint32_t userId, int colour)> sendColourBar;
    std::function<void(std::uint32_t userId)> chatTarget;
    std::function<void(std::uint32_t userId)> giftTarget;
    std::function<void(std::uint32_t userId)> stampSeal;
    std::function<void(std::uint32_t userId)> showUserInfo;
    std::function<void(std::uint32_t userId)> locate;
    std::function<void(const std::u16string& text)> copyText;
};

class CUserVideoWindows final : public media::IVideoWindowPool, public IUserVideoHost {
public:
    static constexpr int kPublicCount = 3;
    // Private windows open at once; a further one reuses the longest-held.
    static constexpr std::size_t kMaxPrivate = 6;

    CUserVideoWindows(MessageLoop& loop, IDialogs& dialogs);
    ~CUserVideoWindows();

    VideoRoomHooks hooks;
    void SetSwitches(media::IMediaSwitches* switches) { switches_ = switches; }
    media::IMediaSwitches* Switches() const { return switches_; }
    // Where pop-ups render (set by the views; without it pop-ups show no picture).
    void SetPlayers(PlayerFactory players) { players_ = std::move(players); }
    // The views attach to private windows and pop-ups as they are made.
    std::function<void(CWndUserVideo&)> onPrivateCreated;
    CUserVideoPopupPool& popups() { return popups_; }
    CWndSnapHint& snapHint() { return snapHint_; }
    CWndUserVideo& Public(int position) { return *public_[std::size_t(position)]; }
    const std::vector<std::unique_ptr<CWndUserVideo>>& Privates() const { return private_; }
    // Every window emptied (the room closes).
    void ClearAll();

    // media::IVideoWindowPool
    media::IVideoWindow* PublicWindow(int position) override;
    media::IVideoWindow* PrivateWindow(std::uint32_t userId) override;
    media::IVideoWindow* FindWindow(std::uint32_t userId) override;
    media::VideoWindowKind KindOf(const media::IVideoWindow* window) const override;
    void Free(media::IVideoWindow* window) override;

    // IUserVideoHost
    std::uint32_t OwnId() const override;
    std::filesystem::path ProgramDirectory() const override;
    std::optional<VideoUser> FindUser(std::uint32_t userId) const override;
    void SwitchVideo(CWndUserVideo& window, bool on) override;
    bool SwitchSound(CWndUserVideo& window, bool on) override;
    void StopWatchingPrivate(CWndUserVideo& window) override;
    void RequestPublicMic(int position) override;
    void SendColourBar(std::uint32_t userId, int colour) override;
    void SelectUser(std::uint32_t userId) override;
    void UserMenu(VideoUserMenu item, std::uint32_t userId) override;
    void CopyText(const std::u16string& text) override;
    void SnapshotTaken(const std::filesystem::path& folder, const std::filesystem::path& file) override;

private:
    CWndUserVideo* Find(const media::IVideoWindow* window) const;

    MessageLoop& loop_;
    media::IMediaSwitches* switches_ = nullptr;
    PlayerFactory players_;
    CUserVideoPopupPool popups_;
    CWndSnapHint snapHint_;
    std::array<std::unique_ptr<CWndUserVideo>, kPublicCount> public_;
    std::vector<std::unique_ptr<CWndUserVideo>> private_;
    std::vector<CWndUserVideo*> taken_;  // private windows in use, longest-held first
};

}  // namespace zv
