#pragma once
// CWndUserVideo: one video window's logic. The engine hands it a watched
// user's pictures and sound on its own threads; pictures are queued under
// queueLock and paced onto the screen by a timer on the GUI thread (or drawn
// on arrival once a backlog has built up), sound feeds the spectrum meter.
// The toolbar, labels and menu act through the room (IUserVideoHost).
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "media/video/frame_block.h"
#include "media/video/spectrum_meter.h"
#include "media/video/user_video_host.h"
#include "media/video/user_video_popup.h"
#include "media/session/video_window_port.h"
#include "outside/avmodule/av_notify.h"
#include "platform/window_runtime.h"

namespace zv {

// Control ids of the window's labels and buttons (their skin layout keys are 30000 + id).
enum UserVideoControl : unsigned {
    kIdVideoName = 3700,
    kIdVideoColourBar = 3701,
    kIdVideoMenu = 3703,
    kIdVideoFlowers = 3704,
    kIdTakeThisMic = 3707,
    kIdPopOut = 3800,
    kIdVideoToggle = 3801,
    kIdSoundToggle = 3802,
    kIdSnapshot = 3803,
    kIdClosePrivate = 3804,
};

enum VideoWindowKind : int { kVideoEmpty = 0, kVideoPublic = 1, kVideoPrivate = 2 };
enum VideoPopupState : int { kEmbedded = 0, kPoppedOut = 1, kVideoHidden = 2 };

struct VideoMenuItem {
    VideoUserMenu item;
    const char16_t* text;
    bool enabled;
};

// The window on screen.
class IUserVideoView {
public:
    // The newest picture (packed RGB, rows top down), kept and repainted
    // scaled. Called on the engine's threads in direct mode.
    virtual void DrawPicture(const std::uint8_t* rgb, int width, int height) = 0;
    // Forgets the kept picture: the pane shows its "no picture" image.
    virtual void ResetPicture() = 0;
    // Labels, toolbar states, bars, pane shown or hidden (GUI thread).
    virtual void Refresh() = 0;
    // The window's top-left corner on the screen (where a pop-up opens).
    virtual void ScreenPosition(int& x, int& y) const = 0;
    // Shows the user menu; returns the chosen entry's index or -1.
    virtual int PopupMenu(const std::vector<VideoMenuItem>& items) = 0;

protected:
    ~IUserVideoView() = default;
};

struct UserVideoEnv {
    MessageLoop& loop;
    IUserVideoHost& host;
    CUserVideoPopupPool& popups;
};

class CWndUserVideo final : public IWindowProc,
                            public media::IVideoWindow,
                            public av::IVideoPlayDataNotify,
                            public av::IAudioPlayDataNotify,
                            public av::IAudioCapDataNotify {
public:
    static constexpr int kWidth = 228, kHeight = 228;
    static constexpr unsigned kStartInterval = 100, kMinInterval = 10, kMeterInterval = 100;
    static constexpr std::size_t kBacklogQueue = 20;
    static constexpr int kBacklogLimit = 1000;
    static constexpr int kAudioSpacingMs = 50;
    static constexpr int kMeterSilenceMs = 1000;

    // `kind` kVideoPublic with its microphone position 1..3, or kVideoPrivate.
    CWndUserVideo(const UserVideoEnv& env, int kind, int position = 0);
    ~CWndUserVideo();

    void SetView(IUserVideoView* view);
    WindowId Window() const { return window_; }

    void Show(const VideoUser& user);
    void Clear();
    void SetFlowerCount(int n);

    // What the media driver calls (media::IVideoWindow).
    av::IVideoPlayDataNotify* VideoNotify() override { return this; }
    av::IAudioPlayDataNotify* AudioNotify() override { return this; }
    av::IAudioCapDataNotify* AudioCapNotify() override { return this; }
    // Show, with the user's flags from the room's list; user 0 clears.
    void ShowUser(std::uint32_t userId, const std::string& nicknameUtf8) override;
    std::uint32_t ShownUser() const override { return shownUserId_; }
    // The microphone indicator: the own microphone is off, or the user muted himself.
    void SetMicMuted(bool muted) override;
    // The shown user's camera is not sent: a mark, and the pane says so.
    void SetCameraOff(bool off) override;
    // A private window waits hidden for a watch request's answer.
    void SetVisible(bool visible) override;

    // Engine threads.
    void OnVideoFrame(std::uint32_t leading, const std::uint8_t* pixels, int byteCount, int width, int height);
    void OnAudio(const std::uint8_t* samples, int byteCount);
    void OnVideoPlayData(int queued, const std::uint8_t* pixels, int byteCount, int width, int height) override {
        OnVideoFrame(static_cast<std::uint32_t>(queued), pixels, byteCount, width, height);
    }
    void OnAudioPlayData(const std::uint8_t* samples, int byteCount) override { OnAudio(samples, byteCount); }
    void OnAudioCapData(const std::uint8_t* samples, int byteCount) override { OnAudio(samples, byteCount); }

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

    // What the view shows.
    int WindowKind() const { return windowKind_; }
    int Role() const { return role_; }
    int Position() const { return position_; }
    std::uint32_t ShownUserId() const { return shownUserId_; }
    const std::u16string& NameText() const { return name_; }
    const std::u16string& FlowerText() const { return flowers_; }
    bool VideoShown() const { return videoShown_; }
    bool SoundOn() const { return soundOn_; }
    bool MicMuted() const { return micMuted_; }
    bool CameraOff() const { return cameraOff_; }
    bool Visible() const { return visible_; }
    int PopupState() const { return popupState_; }
    const std::array<int, SpectrumMeter::kBandCount>& Bars() const { return meter_.Bars(); }
    SpectrumMeter& meter() { return meter_; }
    CUserVideoPopupWnd* popup() const { return popup_; }
    // Tooltip of a toolbar button.
    std::u16string ToolTip(unsigned id) const;
    // The user menu as it would open now (empty when the user is not in the list).
    std::vector<VideoMenuItem> MenuItems() const;

    // Pacing, for the tests and the benchmark.
    std::size_t QueuedCount() const;
    bool DrawTimerRunning() const;
    unsigned DrawInterval() const { return drawInterval_; }
    int BacklogCounter() const { return backlogCounter_; }
    bool DirectDraw() const { return directDraw_; }
    bool SnapshotRequested() const { return snapshotRequested_; }

private:
    void Draw(const std::uint8_t* rgb, std::size_t bytes, int width, int height);
    void TakeSnapshot(const std::uint8_t* rgb, int width, int height);
    void OnPacingTick();
    void OnMeterTick();
    void DropQueue();
    void OnClick(unsigned id);
    void OnDoubleClick();
    void OpenMenu();
    void PopOut();
    void PopIn();
    void SwitchVideo();
    void Refresh();

    MessageLoop& loop_;
    IUserVideoHost& host_;
    CUserVideoPopupPool& popups_;
    IUserVideoView* view_ = nullptr;
    WindowId window_;
    const int role_;
    const int position_;

    int windowKind_ = kVideoEmpty;
    std::uint32_t shownUserId_ = 0;
    std::u16string nickname_;
    std::u16string name_;
    std::u16string flowers_;
    std::atomic<bool> videoShown_{true};
    bool soundOn_ = true;
    bool micMuted_ = false;
    bool cameraOff_ = false;
    bool visible_ = true;
    int popupState_ = kEmbedded;

    mutable std::mutex queueLock_;  // frameQueue_ and drawTimerRunning_
    std::deque<FrameBlock> frameQueue_;
    bool drawTimerRunning_ = false;
    unsigned drawInterval_ = kStartInterval;
    int backlogCounter_ = 0;
    std::atomic<bool> directDraw_{false};
    std::atomic<bool> snapshotRequested_{false};

    // Drawing runs on the GUI thread or, in direct mode, the engine's: the
    // pop-up pointer it delivers to changes only under this lock.
    std::mutex drawLock_;
    CUserVideoPopupWnd* popup_ = nullptr;
    std::filesystem::path snapshotFolder_;

    SpectrumMeter meter_;
    std::atomic<std::int64_t> lastAudioMs_{-kAudioSpacingMs};
};

}  // namespace zv
