/*
 * Keeps the media bar's state and talks to the system mixer, the audio-input helper, the latency
 * monitor thread and the room. Create opens a message window, the mixers and the inputs, and
 * starts the latency and volume-poll timers. OnMessage then dispatches timers, button and slider
 * messages, name and head-picture notices and latency reports. Each state change ends in Changed,
 * which calls onChanged so a view can redraw from State(). Destroy undoes Create; the destructor
 * calls it, and it does nothing while no window exists.
 */
#include "media/audio/wnd_media_setting.h"

#include <algorithm>

#include "config/skin/vir_button.h"
#include "config/user/wnd_personal_setting.h"
#include "net/head_image_store.h"
#include "net/latency_probe.h"
#include "platform/code_page.h"

namespace zv {
namespace {

// The nickname limit in bytes of the code page, applied by CodePageCut before a rename is sent.
constexpr std::size_t kNicknameBytes = 31;
// The largest offset above kFirstInputMenuId that OnInputMenu accepts.
constexpr int kMaxChosenInput = 100;

LatencyMonitorLogic::Probe ProbeOrDefault(LatencyMonitorLogic::Probe probe) {
    if (probe) return probe;
    // With no probe supplied, the monitor measures with LatencyProbe.
    return [](const char* host) { return LatencyProbe(host); };
}

// Finds the loopback recording input by either name; SetKaraoke switches the first input that
// matches.
bool IsWhatYouHear(const std::string& name) {
    return name.find("立体声混音") != std::string::npos || name.find("Stereo Mix") != std::string::npos;
}

}  // namespace

std::u16string LatencyText(unsigned latencyMs) {
    // For example, 37 gives the prefix followed by "37ms".
    return u"网络延迟: " + Utf8ToWide(std::to_string(latencyMs)) + u"ms";
}

CWndMediaSetting::CWndMediaSetting(RoomContext& room, MediaBarDevices devices)
    : room_(room),
      devices_(std::move(devices)),
      latencyThread_(room.env.loop, ProbeOrDefault(devices_.probe)),
      web_(room.env.loop, IDC_MEDIA_WEB) {}

CWndMediaSetting::~CWndMediaSetting() { Destroy(); }

bool CWndMediaSetting::Create() {
    // A second Create is a no-op, so the view may call it on a bar that is already open.
    if (window_) return true;
    window_ = room_.env.loop.CreateWindow(*this);
    // The state is reset before OpenMixers, because OpenMixers writes the slider ranges into it.
    state_ = {};
    OpenMixers();
    audioInputs_ = devices_.inputs();
    if (audioInputs_) audioInputs_->PrepareAudioInputDevList();
    if (hooks_.headImages) hooks_.headImages->SubscribeImageChanged(window_, UM_HEAD_IMAGE_CHANGED);
    latencyThread_.Start();
    room_.env.loop.SetTimer(window_, kLatencyTimer, kLatencyMs);
    // Volumes are polled only when at least one mixer control was found.
    if (micVolume_ || playVolume_) room_.env.loop.SetTimer(window_, kVolumePollTimer, kVolumePollMs);
    Changed();
    return true;
}

void CWndMediaSetting::Destroy() {
    if (!window_) return;
    if (mixer_) mixer_->Close();
    mixer_.reset();
    micVolume_.reset();
    playVolume_.reset();
    if (audioInputs_) audioInputs_->Uninit();
    audioInputs_.reset();
    web_.Destroy();
    room_.env.loop.DestroyWindow(window_);
    window_ = 0;
}

void CWndMediaSetting::OpenMixers() {
    mixer_ = devices_.mixer();
    mixerCount_ = 0;
    // Without a mixer, or when any Open below fails, mixerCount_ stays 0. FindVolume then finds
    // nothing, and both sliders keep their default 0..100 range at 50.
    if (!mixer_) return;
    const int count = mixer_->DeviceCount();
    for (int i = 0; i < count && i < kMaxMixers; ++i) {
        // A mixer that does not open leaves both sliders as they are.
        if (!mixer_->Open(i)) return;
    }
    // At most kMaxMixers (5) are used even when more devices exist.
    mixerCount_ = std::min(count, kMaxMixers);
    FindVolume(av::MixerLine::kMicrophone, micVolume_, state_.micVolume);
    FindVolume(av::MixerLine::kWavePlayback, playVolume_, state_.playVolume);
}

void CWndMediaSetting::FindVolume(av::MixerLine line, std::optional<av::MixerVolume>& found, VolumeSlider& slider) {
    // The first mixer that has the line wins. The current value is clamped: a 0..65535 range
    // reporting 70000 shows as 65535.
    for (int i = 0; i < mixerCount_ && !found; ++i) found = mixer_->FindVolume(i, line);
    if (!found) return;
    slider = {int(found->minimum), int(found->maximum), int(std::clamp(found->current, found->minimum, found->maximum))};
}

void CWndMediaSetting::OnSlider(unsigned id, int value) {
    const bool mic = id == IDC_MEDIA_MIC_VOLUME;
    if (!mic && id != IDC_MEDIA_PLAY_VOLUME) return;
    VolumeSlider& slider = mic ? state_.micVolume : state_.playVolume;
    const auto& control = mic ? micVolume_ : playVolume_;
    // Without a found control only the slider state moves; the mixer is left untouched.
    slider.value = std::clamp(value, slider.minimum, slider.maximum);
    if (control) mixer_->SetVolume(*control, slider.value);
    Changed();
}

void CWndMediaSetting::Follow(const std::optional<av::MixerVolume>& control, VolumeSlider& slider, bool& changed) {
    if (!control) return;
    const std::optional<long> now = mixer_->ReadVolume(*control);
    // Runs every second, so a volume changed outside the bar moves its slider within a second; an
    // unchanged value raises no Changed.
    if (!now) return;  // the sound system is away: the slider keeps its place
    const int value = int(std::clamp(*now, control->minimum, control->maximum));
    if (value == slider.value) return;
    slider.value = value;
    changed = true;
}

void CWndMediaSetting::PollVolumes() {
    bool changed = false;
    Follow(micVolume_, state_.micVolume, changed);
    Follow(playVolume_, state_.playVolume, changed);
    if (changed) Changed();
}

std::vector<InputMenuEntry> CWndMediaSetting::InputMenu() {
    std::vector<InputMenuEntry> menu;
    if (!audioInputs_) return menu;
    const std::vector<std::string> names = audioInputs_->GetAudioInputPinList();
    if (names.empty()) return menu;
    // The active flags are copied and kept for OnInputMenu. They are sized to the name count,
    // capped at 128, and padded with 0: three names with flags {0,1} become {0,1,0}, so only the
    // second entry is checked, as id 30001.
    inputActive_ = audioInputs_->GetActiveSelectedInputPin();
    inputActive_.resize(std::min(names.size(), kMaxInputs), 0);
    for (std::size_t i = 0; i < inputActive_.size(); ++i)
        menu.push_back({kFirstInputMenuId + unsigned(i), Utf8ToWide(names[i]), inputActive_[i] == 1});
    return menu;
}

void CWndMediaSetting::OnInputMenu(unsigned id) {
    if (!audioInputs_ || id < kFirstInputMenuId || id > kFirstInputMenuId + kMaxChosenInput) return;
    const std::size_t index = id - kFirstInputMenuId;
    if (index >= inputActive_.size()) return;
    // Toggles the chosen input against the flags saved by the last InputMenu: a checked input is
    // switched off, any other on.
    audioInputs_->ActiveSelectedInputPin(int(index), inputActive_[index] == 1 ? 0 : 1);
}

void CWndMediaSetting::SetKaraoke(bool on) {
    // The karaoke flag changes, and shows, even when no inputs helper exists or no loopback input
    // is found.
    state_.karaoke = on;
    Changed();
    if (!audioInputs_) return;
    const std::vector<std::string> names = audioInputs_->GetAudioInputPinList();
    const auto it = std::find_if(names.begin(), names.end(), IsWhatYouHear);
    if (it != names.end()) audioInputs_->ActiveSelectedInputPin(int(it - names.begin()), on ? 1 : 0);
}

void CWndMediaSetting::OnCommand(unsigned id) {
    media::IMediaSwitches* switches = hooks_.switches;
    switch (id) {
        case IDC_MEDIA_LATENCY:
            if (hooks_.openNetworkLine) hooks_.openNetworkLine();
            break;
        case IDC_MEDIA_ROOM_SETTING:
            if (hooks_.openRoomSettings) hooks_.openRoomSettings();
            break;
        case IDC_MEDIA_KARAOKE: SetKaraoke(!state_.karaoke); break;
        // The buttons show micMuted and speakerMuted, which the switches set.
        case IDC_MEDIA_MIC:
            // Passing the current muted flag opens a muted microphone and closes an open one.
            if (switches) switches->SetMicrophoneOpen(MicMuted());
            Changed();
            break;
        case IDC_MEDIA_SPEAKER:
            // Changed runs at once, and the button shows whatever mute flags the switches have set
            // by then.
            if (switches) switches->SetSpeakerMuted(!SpeakerMuted());
            Changed();
            break;
        case IDC_MEDIA_HEAD:
            // The personal settings open only for an own user with a non-zero level.
            if (Own().level != 0 && hooks_.openPersonalSettings)
                hooks_.openPersonalSettings();
            break;
        case IDC_MEDIA_NAME: BeginRename(); break;
        case IDC_MEDIA_SHOW_OWN: room_.userList.LocateUser(OwnId()); break;
        default: break;
    }
}

void CWndMediaSetting::BeginRename() {
    state_.renaming = true;
    state_.renameText = Nickname();
    Changed();
}

void CWndMediaSetting::EndRename(std::u16string text) {
    if (!state_.renaming) return;
    // Renaming ends whatever the text, and Changed runs before the text is checked, so an empty
    // edit just hides it without sending anything.
    state_.renaming = false;
    Changed();
    // Apostrophes are replaced by backquotes before the text is cut to kNicknameBytes.
    std::replace(text.begin(), text.end(), u'\'', u'`');
    if (text.empty()) return;
    SendRename(CodePageCut(text, kNicknameBytes));
}

void CWndMediaSetting::SendRename(const std::string& nickname) {
    IPersonalSettingHost* host = hooks_.profile;
    if (!host) return;
    const OwnProfile own = Own();
    const auto roomId = host->RoomNumber();
    // Nothing is sent without a room number, or when the cut name equals the current one.
    if (!roomId || nickname == own.nickname) return;
    host->SendUpdateUserInfo({*roomId, own.userId, own.vestColor, std::uint8_t(own.gender), nickname, own.signature});
    host->AppendPrivateLine(UserInfoRequestSentLine(room_.env.config.programDirectory));
}

const QImage& CWndMediaSetting::HeadImage() {
    if (!hooks_.headImages) return headImage_;
    const OwnProfile own = Own();
    // A new own user restarts the cache entry; the same user refetches only after a head-change
    // notice marked the picture stale.
    if (own.userId != ownHead_.userId) ownHead_ = HeadImageEntry{own.userId, own.gender, 0};
    else if (!headStale_) return headImage_;
    headImage_ = hooks_.headImages->GetLargeHeadImage(ownHead_);
    headStale_ = false;
    return headImage_;
}

OwnProfile CWndMediaSetting::Own() const {
    // In a room the server's latest word on the own user is the room's record.
    const RoomUser& own = room_.users.Own();
    // A non-zero room user id means the room already knows the own user, so its record wins over
    // the login profile.
    if (own.userId != 0)
        return {own.userId, own.level, own.vestColor, std::int8_t(own.gender), own.nickname, own.signature, {}};
    return hooks_.profile ? hooks_.profile->Profile() : OwnProfile{};
}

std::uint32_t CWndMediaSetting::OwnId() const { return Own().userId; }

std::u16string CWndMediaSetting::Nickname() const { return ToWide(Own().nickname); }

void CWndMediaSetting::LatencyRound() {
    // No rounds run while the room is idle; the report comes back later as UM_MEDIA_LATENCY.
    if (room_.state.roomState == kRoomIdle) return;
    const int index = hooks_.serverIndex ? hooks_.serverIndex() : 0;
    latencyThread_.Request(window_, UM_MEDIA_LATENCY, room_.env.join.servers, index);
}

void CWndMediaSetting::OnLatency(const LatencyReport& report) {
    state_.latencyImage = report.imageState;
    state_.latencyText = LatencyText(report.latency);
    // The measured latencies go to the entries still naming the same servers.
    ServerTable& table = room_.env.join.servers;
    // A measured latency is stored only where the report's host and port still match the live
    // table entry.
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ServerAddress& measured = report.table[i];
        if (std::equal(std::begin(measured.host), std::end(measured.host), std::begin(table[i].host)) &&
            measured.port == table[i].port)
            table[i].latency = measured.latency;
    }
    Changed();
}

LResult CWndMediaSetting::OnMessage(unsigned msg, WParam wParam, LParam lParam) {
    switch (msg) {
        case WM_TIMER:
            if (wParam == kLatencyTimer) LatencyRound();
            if (wParam == kVolumePollTimer) PollVolumes();
            break;
        case UM_VIRBTN_CLICK: OnCommand(unsigned(wParam)); break;
        case UM_VIRBTN_SLIDER: OnSlider(unsigned(lParam), int(wParam)); break;
        case UM_MEDIA_REFRESH_NAME:
            if (state_.renaming) state_.renameText = Nickname();
            Changed();
            break;
        case UM_HEAD_IMAGE_CHANGED:
            // Notices for other users are ignored; only the own picture is refetched.
            if (std::uint32_t(wParam) == OwnId()) {
                headStale_ = true;
                ++state_.headChanges;
                Changed();
            }
            break;
        case UM_MEDIA_LATENCY: {
            // The bar takes ownership of the report and deletes it when this case ends.
            const std::unique_ptr<LatencyReport> report(reinterpret_cast<LatencyReport*>(lParam));
            if (report) OnLatency(*report);
            break;
        }
        default: break;
    }
    return 0;
}

void CWndMediaSetting::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
