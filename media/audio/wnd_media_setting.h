#pragma once
// CWndMediaSetting: the media bar along the bottom of the room window. It
// keeps the system mixer's microphone and playback volumes on two sliders,
// lists and switches the recording inputs (the "what you hear" input for
// karaoke among them), turns the own microphone and the speaker on and off
// through the media switches, shows the measured network delay, the own
// head picture and nickname (renamed in place), and a small web page.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "lobby/html_wnd.h"
#include "net/head_image_store.h"
#include "media/audio/latency_monitor_thread.h"
#include "media/session/media_switches.h"
#include "outside/audio/system_mixer.h"
#include "outside/avmodule/cam_helpers.h"
#include "room/session/room_context.h"

namespace zv {

class IPersonalSettingHost;
struct OwnProfile;

enum MediaSettingControl : unsigned {
    IDC_MEDIA_WEB = 1053,
    IDC_MEDIA_LATENCY = 1115,
    IDC_MEDIA_AUDIO_INPUTS = 1122,
    IDC_MEDIA_MIC_VOLUME = 1123,
    IDC_MEDIA_PLAY_VOLUME = 1124,
    IDC_MEDIA_MIC = 1125,
    IDC_MEDIA_SPEAKER = 1126,
    IDC_MEDIA_ROOM_SETTING = 1127,
    IDC_MEDIA_KARAOKE = 1130,
    IDC_MEDIA_SHOW_OWN = 1156,
    IDC_MEDIA_NAME = 1163,
    IDC_MEDIA_HEAD = 1164,
};

enum MediaSettingMessage : unsigned {
    UM_MEDIA_REFRESH_NAME = 3224,  // the own nickname changed
    UM_MEDIA_LATENCY = 3226,       // lParam: a LatencyReport the bar deletes
};

enum MediaSettingTimer : unsigned {
    kLatencyTimer = 1151,     // a monitor round every 5 s while in a room
    kVolumePollTimer = 1152,  // the sliders follow volumes moved elsewhere
};

constexpr unsigned kFirstInputMenuId = 30000;

struct VolumeSlider {
    int minimum = 0;
    int maximum = 100;
    int value = 50;
};

struct InputMenuEntry {
    unsigned id = 0;
    std::u16string text;
    bool checked = false;
};

struct MediaSettingState {
    VolumeSlider micVolume, playVolume;
    int latencyImage = 0;        // 0 until the first round, then 2, 4, 8 or 16
    std::u16string latencyText;  // "网络延迟: %dms"
    bool karaoke = false;
    bool renaming = false;       // the rename edit shows, holding renameText
    std::u16string renameText;
    unsigned headChanges = 0;    // the own head picture was replaced
};

// Where the bar's outside calls go; the room window's owner fills them.
struct MediaBarHooks {
    IPersonalSettingHost* profile = nullptr;  // own profile, rename requests, the private view
    HeadImageStore* headImages = nullptr;
    media::IMediaSwitches* switches = nullptr;
    std::function<int()> serverIndex;           // the room server table entry in use
    std::function<void()> openNetworkLine;      // with the current netmode
    std::function<void()> openRoomSettings;
    std::function<void()> openPersonalSettings; // on its first page
};

// How the bar reaches the sound system and the network (tests swap them).
struct MediaBarDevices {
    std::function<std::unique_ptr<av::ISystemMixer>()> mixer = av::CreateSystemMixer;
    std::function<std::unique_ptr<av::IAudioHelper>()> inputs = av::CreateAudioHelper;
    LatencyMonitorLogic::Probe probe;  // LatencyProbe when empty
};

class CWndMediaSetting final : public IWindowProc {
public:
    static constexpr int kMaxMixers = 5;
    static constexpr std::size_t kMaxInputs = 128;
    static constexpr unsigned kLatencyMs = 5000;
    static constexpr unsigned kVolumePollMs = 1000;

    CWndMediaSetting(RoomContext& room, MediaBarDevices devices = {});
    ~CWndMediaSetting();

    bool Create();
    void Destroy();
    WindowId Window() const { return window_; }
    MediaBarHooks& hooks() { return hooks_; }
    const MediaSettingState& State() const { return state_; }
    bool MicMuted() const { return room_.env.userEnv.micMuted != 0; }
    bool SpeakerMuted() const { return room_.env.userEnv.speakerMuted != 0; }
    std::u16string Nickname() const;
    // The own head picture (null without a store or a picture).
    const QImage& HeadImage();
    std::uint32_t OwnId() const;
    // The page of the small web view; its host.
    const std::u16string& FlashUrl() const { return room_.env.config.flash_url; }
    CHTMLWnd& web() { return web_; }
    std::function<void()> onChanged;

    // The view's input.
    void OnCommand(unsigned id);
    void OnSlider(unsigned id, int value);
    // The audio-input menu's entries (empty: no menu), then the chosen one.
    std::vector<InputMenuEntry> InputMenu();
    void OnInputMenu(unsigned id);
    void SetKaraoke(bool on);
    void BeginRename();
    // The edit lost the focus, or the bar was clicked while it showed.
    void EndRename(std::u16string text);

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    void OpenMixers();
    void FindVolume(av::MixerLine line, std::optional<av::MixerVolume>& found, VolumeSlider& slider);
    void PollVolumes();
    void Follow(const std::optional<av::MixerVolume>& control, VolumeSlider& slider, bool& changed);
    void LatencyRound();
    void OnLatency(const LatencyReport& report);
    // The own user: the room's record while in a room, else the login's profile.
    OwnProfile Own() const;
    void SendRename(const std::string& nickname);
    void Changed();

    RoomContext& room_;
    MediaBarDevices devices_;
    MediaBarHooks hooks_;
    WindowId window_ = 0;
    MediaSettingState state_;
    std::unique_ptr<av::ISystemMixer> mixer_;
    int mixerCount_ = 0;
    std::optional<av::MixerVolume> micVolume_, playVolume_;
    std::unique_ptr<av::IAudioHelper> audioInputs_;
    std::vector<std::uint8_t> inputActive_;
    HeadImageEntry ownHead_;
    QImage headImage_;
    bool headStale_ = true;  // fetched again when next drawn
    LatencyMonitorThread latencyThread_;
    CHTMLWnd web_;
};

// "网络延迟: %dms".
std::u16string LatencyText(unsigned latencyMs);

}  // namespace zv
