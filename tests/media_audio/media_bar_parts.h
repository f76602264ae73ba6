// The media bar over a room window's state record, on the deterministic
// loop, with scripted stand-ins for the mixer, the recording inputs, the
// media switches and the own profile.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/user/wnd_personal_setting.h"
#include "media/audio/wnd_media_setting.h"
#include "platform/test_loop.h"
#include "tests/room_window/room_parts.h"

namespace zv::testing {

// Scripted mixers: how many there are, one index whose Open fails (-1 matches no index), and per
// mixer index the microphone and playback volumes FindVolume returns.
struct FakeMixerSetup {
    int devices = 1;
    int failingOpen = -1;                          // this index does not open
    std::map<int, av::MixerVolume> microphone;     // by mixer index
    std::map<int, av::MixerVolume> playback;
};

// ReadVolume gives the last value set or read back for a control, else the volume's current value.
// While away, reads fail and sets report failure.
class FakeMixer final : public av::ISystemMixer {
public:
    explicit FakeMixer(FakeMixerSetup setup) : setup_(std::move(setup)) {}
    int DeviceCount() override { return setup_.devices; }
    bool Open(int index) override { return index != setup_.failingOpen; }
    std::optional<av::MixerVolume> FindVolume(int index, av::MixerLine line) override {
        const auto& lines = line == av::MixerLine::kMicrophone ? setup_.microphone : setup_.playback;
        const auto it = lines.find(index);
        if (it == lines.end()) return std::nullopt;
        return it->second;
    }
    std::optional<long> ReadVolume(const av::MixerVolume& v) override {
        if (away) return std::nullopt;
        const auto it = values.find(v.control);
        return it == values.end() ? std::optional<long>(v.current) : it->second;
    }
    bool SetVolume(const av::MixerVolume& v, long value) override {
        // Recorded before the away check, so attempts made while the system is away still show in
        // sets.
        sets.push_back({v.mixer, v.control, value});
        values[v.control] = value;
        return !away;
    }
    void Close() override { closed = true; }

    // One SetVolume call; the defaulted == lets tests compare whole vectors of calls.
    struct Set {
        int mixer, control;
        long value;
        bool operator==(const Set&) const = default;
    };
    std::vector<Set> sets;
    std::map<int, long> values;  // by control, as read back
    bool away = false;
    bool closed = false;

private:
    FakeMixerSetup setup_;
};

// Hands back the scripted names and active flags, and records each switch as an (index, on) pair
// that always succeeds.
class FakeInputs final : public av::IAudioHelper {
public:
    void PrepareAudioInputDevList() override { prepared = true; }
    std::vector<std::string> GetAudioInputPinList() override { return names; }
    std::vector<std::uint8_t> GetActiveSelectedInputPin() override { return active; }
    bool ActiveSelectedInputPin(int index, int on) override {
        switches.push_back({index, on});
        return true;
    }
    void Uninit() override { uninit = true; }

    std::vector<std::string> names;
    std::vector<std::uint8_t> active;
    std::vector<std::pair<int, int>> switches;
    bool prepared = false, uninit = false;
};

// Sets the runtime switches as the media driver does.
class FakeSwitches final : public media::IMediaSwitches {
public:
    explicit FakeSwitches(UserEnv& env) : env_(env) {}
    void SetMicrophoneOpen(bool open) override {
        calls.push_back(open ? "mic open" : "mic muted");
        // The bar reads mute state from this shared UserEnv, so the fake writes it as well as
        // logging the call.
        env_.micMuted = open ? 0 : 1;
    }
    void SetCameraSending(bool, bool) override {}
    void SetSpeakerMuted(bool muted) override {
        calls.push_back(muted ? "speaker muted" : "speaker on");
        env_.speakerMuted = muted ? 1 : 0;
    }
    // Reports the requested state back as the result.
    bool SetUserSilenced(std::uint32_t, bool silenced) override { return silenced; }
    void WatchPictures(std::uint32_t, bool) override {}
    void CameraChanged() override {}
    void NetworkLineChanged() override {}
    std::vector<std::string> calls;

private:
    UserEnv& env_;
};

class FakeProfileHost final : public IPersonalSettingHost {
public:
    OwnProfile Profile() const override { return profile; }
    // A profile at level 0 counts as a guest login.
    bool IsGuestLogin() const override { return profile.level == 0; }
    std::uint32_t RememberMode() const override { return 0; }
    void SetRememberMode(std::uint32_t) override {}
    // An empty optional means not in a room; renames send only when a room number is set.
    std::optional<std::uint32_t> RoomNumber() const override { return roomId; }
    void SendUpdateUserInfo(const UserInfoUpdate& update) override { updates.push_back(update); }
    void SendChangePassword(const PasswordChange&) override {}
    void AppendPrivateLine(const std::u16string& html) override { privateLines.push_back(html); }
    void AppendSlotLine(int, const std::u16string&) override {}
    bool SetStartWithSystem(bool) override { return true; }
    void OpenHeadUpload(const std::filesystem::path&) override {}

    OwnProfile profile;
    std::optional<std::uint32_t> roomId;
    std::vector<UserInfoUpdate> updates;
    std::vector<std::u16string> privateLines;
};

// A device maker that hands over `device` on its first call (nothing after).
template <typename Base, typename T>
std::function<std::unique_ptr<Base>()> HandOver(std::unique_ptr<T> device) {
    // The unique_ptr sits in a shared_ptr because std::function needs a copyable lambda and a
    // unique_ptr cannot be copied.
    auto held = std::make_shared<std::unique_ptr<T>>(std::move(device));
    return [held] { return std::unique_ptr<Base>(std::move(*held)); };
}

// A room window's parts with the bar's page set.
struct MediaBarParts : RoomParts {
    // Gives the bar's page an address, since the base parts do not.
    explicit MediaBarParts(MessageLoop& loop) : RoomParts(loop) { config.flash_url = u"http://127.0.0.1:7080/flash/"; }
    RoomContext& context() { return room->context(); }
};

}  // namespace zv::testing
