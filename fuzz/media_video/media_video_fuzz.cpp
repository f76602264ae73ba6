// Engine bytes through a video window and the camera page: pictures whose
// sizes need not fit their bytes (queued, drawn at once, into a pop-up) and
// sound buffers of any length. The view, the pop-up's renderer and the
// preview read every byte of what they are given, so a size taken on trust
// shows up as an over-read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config/skin/vir_button.h"
#include "media/video/user_video_windows.h"
#include "media/video/wnd_video_setting.h"
#include "platform/test_loop.h"

namespace {

using namespace zv;

std::uint32_t Sum(const std::uint8_t* bytes, std::size_t count) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i) sum += bytes[i];
    return sum;
}

volatile std::uint32_t g_sink;

struct ReadingView final : IUserVideoView {
    void DrawPicture(const std::uint8_t* rgb, int w, int h) override { g_sink = Sum(rgb, std::size_t(w) * std::size_t(h) * 3); }
    void ResetPicture() override {}
    void Refresh() override {}
    void ScreenPosition(int& x, int& y) const override { x = y = 0; }
    int PopupMenu(const std::vector<VideoMenuItem>&) override { return -1; }
};

struct ReadingPlayer final : av::IVideoDataPlayerHelper {
    bool Connect(QWidget*, int, int, int) override { return true; }
    void SetVideoWindowPosition(int, int, int, int) override {}
    void StartVideoPlay() override {}
    void ShowVideoPic(bool) override {}
    void ShowVideoWindow(bool) override {}
    void DeliverData(const std::uint8_t* bytes, int count) override { g_sink = Sum(bytes, std::size_t(count)); }
    void StopVideoPlay() override {}
    void UninitDevice() override {}
};

struct PopupView final : IUserVideoPopupView {
    QWidget* RendererWindow() override { return nullptr; }
    void ShowPopup(bool, int, int) override {}
    void Refresh() override {}
};

struct NoCamera final : av::ICameraHelper {
    void SetConfig(int, int, int) override {}
    std::vector<std::string> getDeviceList(int) override { return {}; }
    bool Connect(int, const std::string&, av::IVideoCaptureNotify*) override { return false; }
    void StartCapture() override {}
    void StopCapture() override {}
    void UninitDevice() override {}
};

struct Rig {
    Rig() {
        windows.SetPlayers([] { return std::make_unique<ReadingPlayer>(); });
        windows.popups().onCreated = [this](CUserVideoPopupWnd& p) { p.SetView(&popupView); };
        windows.Public(0).SetView(&view);
    }
    TestLoop loop;
    ScriptedDialogs dialogs;
    CUserVideoWindows windows{loop, dialogs};
    ReadingView view;
    PopupView popupView;
    UserEnv env;
    CWndVideoSetting camera{loop, env, [] { return std::make_unique<NoCamera>(); }, {}};
};

template <class T>
T Take(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    if (size < sizeof value) return value;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    size -= sizeof value;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    CWndUserVideo& window = rig.windows.Public(0);
    window.ShowUser(20002, "fuzz");
    const auto mode = Take<std::uint8_t>(data, size);
    if (mode & 1) rig.loop.Send(window.Window(), UM_VIRBTN_CLICK, kIdPopOut, 0);
    // Records: mode, width, height, length, then that many bytes (fewer at the end).
    while (size > 0) {
        const auto kind = Take<std::uint8_t>(data, size);
        const auto width = Take<std::int16_t>(data, size);
        const auto height = Take<std::int16_t>(data, size);
        const std::size_t length = std::min<std::size_t>(Take<std::uint32_t>(data, size), size);
        // An exact copy, so reading past `length` leaves the allocation.
        const std::vector<std::uint8_t> bytes(data, data + length);
        data += length;
        size -= length;
        const int count = int(bytes.size());
        switch (kind % 4) {
            case 0: window.OnVideoFrame(kind / 4 % 2, bytes.data(), count, width, height); break;
            case 1:
                window.OnAudio(bytes.data(), count);  // at most every 50 ms: feed the meter too
                window.meter().Feed(bytes.data(), count);
                break;
            case 2: rig.camera.OnVideoCapture(bytes.data(), count, width, height); break;
            default: rig.loop.Advance(std::uint32_t(kind) * 4); break;
        }
    }
    rig.loop.Advance(200);
    window.meter().Compute();
    window.Clear();
    rig.loop.RunPending();
    return 0;
}
