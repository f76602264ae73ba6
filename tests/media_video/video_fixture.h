/*
 * Sets up a room's three public video windows on the test loop, each with its own RecordingView,
 * and turns every switch and room hook into a readable string in `calls` or a clipboard entry in
 * `copied`. The findUser hook reads the `users` map on each call, so a test can change or erase a
 * user after showing it and the windows see the change. Frame builds a one-colour picture with
 * Picture and hands it to the window as the engine would, and Click sends a button click through
 * the loop. Each fixture starts from an emptied program directory under the test temp folder.
 */
#pragma once
// A room's video windows on the deterministic loop, with a recording view on
// every window, recording media switches and room hooks, and synthetic
// pictures.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

#include "media/video/user_video_windows.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"

namespace zv::testing {

// A packed RGB picture of one colour.
inline std::vector<std::uint8_t> Picture(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Three bytes per pixel with no row padding: a 4x3 picture is 36 bytes.
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 3);
    for (std::size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
    }
    return pixels;
}

// Stands in for the window's drawing surface: it counts draws and keeps the last size and first
// red byte, so a test can tell which queued picture was drawn.
struct RecordingView final : IUserVideoView {
    int drawn = 0;
    int width = 0, height = 0;
    std::uint8_t firstRed = 0;
    int resets = 0;
    int refreshes = 0;
    int menuChoice = -1;
    std::vector<VideoMenuItem> menuShown;

    void DrawPicture(const std::uint8_t* rgb, int w, int h) override {
        ++drawn;
        width = w;
        height = h;
        firstRed = rgb[0];
    }
    void ResetPicture() override { ++resets; }
    void Refresh() override { ++refreshes; }
    // A fixed screen position; the pop-up's position in the tests (x 300) comes from here.
    void ScreenPosition(int& x, int& y) const override { x = 300, y = 200; }
    // Records the offered items and answers with whatever index the test put in menuChoice.
    int PopupMenu(const std::vector<VideoMenuItem>& items) override {
        menuShown = items;
        return menuChoice;
    }
};

struct RecordingSwitches final : media::IMediaSwitches {
    std::vector<std::string> calls;
    // Makes a "hear" request report failure, as when the watched user has muted himself.
    bool selfMuted = false;  // the watched user muted himself

    void SetMicrophoneOpen(bool open) override { calls.push_back(open ? "mic open" : "mic closed"); }
    void SetCameraSending(bool on, bool sendState) override {
        calls.push_back(std::string(on ? "camera on" : "camera off") + (sendState ? " +state" : ""));
    }
    void SetSpeakerMuted(bool) override {}
    bool SetUserSilenced(std::uint32_t userId, bool silenced) override {
        calls.push_back((silenced ? "silence " : "hear ") + std::to_string(userId));
        // The return value is whether the user ends up silenced: true for "silence", and for
        // "hear" only when selfMuted is set.
        return silenced || selfMuted;
    }
    void WatchPictures(std::uint32_t userId, bool on) override {
        calls.push_back((on ? "watch " : "unwatch ") + std::to_string(userId));
    }
    void CameraChanged() override {}
    void NetworkLineChanged() override {}
};

class VideoFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kOwnId = 10001;
    static constexpr std::uint32_t kOtherId = 20002;

    VideoFixture() {
        windows.SetSwitches(&switches);
        windows.hooks.ownId = [] { return kOwnId; };
        windows.hooks.programDirectory = [this] { return programDirectory; };
        windows.hooks.findUser = [this](std::uint32_t id) -> std::optional<VideoUser> {
            auto it = users.find(id);
            if (it == users.end()) return std::nullopt;
            return it->second;
        };
        windows.hooks.requestPublicMic = [this](int position) { calls.push_back("mic request " + std::to_string(position)); };
        windows.hooks.sendColourBar = [this](std::uint32_t id, int colour) {
            // Colours from 0 to 9 are recorded as "ok", any other value as "bad", so a test sees
            // whether the window passed a valid colour.
            calls.push_back("colour bar " + std::to_string(id) + (colour >= 0 && colour < 10 ? " ok" : " bad"));
        };
        // Each one-id hook records its name followed by the user id, e.g. "locate 20002".
        for (auto [hook, name] : {std::pair{&windows.hooks.chatTarget, "chat target "},
                                  std::pair{&windows.hooks.giftTarget, "gift target "},
                                  std::pair{&windows.hooks.locate, "locate "},
                                  std::pair{&windows.hooks.stampSeal, "seal "},
                                  std::pair{&windows.hooks.takeOffMic, "take off "},
                                  std::pair{&windows.hooks.showUserInfo, "info "}})
            *hook = [this, name = std::string(name)](std::uint32_t id) { calls.push_back(name + std::to_string(id)); };
        windows.hooks.copyText = [this](const std::u16string& text) { copied.push_back(text); };
        windows.hooks.stopWatchingPrivate = [this](std::uint32_t id) { calls.push_back("stop private " + std::to_string(id)); };
        // The third field is the user's flags; the menu's take-off item depends on them.
        users[kOwnId] = {kOwnId, u"自己", 0x01};
        users[kOtherId] = {kOtherId, u"小红", 0};
        for (int i = 0; i < 3; ++i) windows.Public(i).SetView(&views[i]);
        // The programDirectory hook reads this member when called, so setting it after the hook
        // was installed is enough.
        programDirectory = std::filesystem::path(::testing::TempDir()) / "video_program";
        std::filesystem::remove_all(programDirectory);
    }

    CWndUserVideo& Window(int position = 0) { return windows.Public(position); }
    void ShowOther(int position = 0) { Window(position).Show(users[kOtherId]); }
    // One picture of `width` x `height` from the engine; queued unless `leading` is 0.
    void Frame(CWndUserVideo& window, int width = 4, int height = 3, std::uint8_t red = 0x80, std::uint32_t leading = 1) {
        const auto pixels = Picture(width, height, red, 0x20, 0x40);
        window.OnVideoFrame(leading, pixels.data(), int(pixels.size()), width, height);
    }
    // Goes through the loop's message path, as a real button press on the window would.
    void Click(CWndUserVideo& window, unsigned id) { loop.Send(window.Window(), UM_VIRBTN_CLICK, id, 0); }

    TestLoop loop;
    ScriptedDialogs dialogs;
    RecordingSwitches switches;
    // Declared after loop and dialogs because members are built in declaration order and the
    // windows take both.
    CUserVideoWindows windows{loop, dialogs};
    RecordingView views[3];
    std::map<std::uint32_t, VideoUser> users;
    std::vector<std::string> calls;
    std::vector<std::u16string> copied;
    std::filesystem::path programDirectory;
};

}  // namespace zv::testing
