// A video window's toolbar, labels and menu, its pop-up, snapshots and the
// room's pool of windows, driven as the views and the media driver would.
#include <QImage>
#include <fstream>

#include "config/skin/vir_button.h"
#include "media/video/snapshot.h"
#include "media/video/video_messages.h"
#include "tests/media_video/video_fixture.h"

namespace zv::testing {
namespace {

// Stands in for the pop-up's renderer; it writes every call into a Log it does not own, so counts
// survive when the windows create a new player.
struct FakePlayer final : av::IVideoDataPlayerHelper {
    struct Log {
        int connects = 0, width = 0, height = 0, delivered = 0, stopped = 0;
        // Set false to make every Connect report failure.
        bool connectWorks = true;
    };
    explicit FakePlayer(Log& log) : log(log) {}
    bool Connect(QWidget*, int w, int h, int colourType) override {
        ++log.connects;
        log.width = w;
        log.height = h;
        // The requested size is recorded before the result is decided, so width and height show
        // the last attempt even when Connect fails; only colour type 0 succeeds.
        return log.connectWorks && colourType == 0;
    }
    void SetVideoWindowPosition(int, int, int, int) override {}
    void StartVideoPlay() override {}
    void ShowVideoPic(bool) override {}
    void ShowVideoWindow(bool) override {}
    // Counts bytes, not frames: one 32x24 RGB picture adds 2304.
    void DeliverData(const std::uint8_t*, int count) override { log.delivered += count; }
    void StopVideoPlay() override { ++log.stopped; }
    void UninitDevice() override {}
    Log& log;
};

// Records what the pop-up asks to show and where; it offers no renderer window, so Connect gets a
// null widget.
struct PopupView final : IUserVideoPopupView {
    bool shown = false;
    int x = 0, y = 0;
    QWidget* RendererWindow() override { return nullptr; }
    void ShowPopup(bool visible, int px, int py) override {
        shown = visible;
        x = px;
        y = py;
    }
    void Refresh() override {}
};

class UserVideo : public VideoFixture {
protected:
    UserVideo() {
        // Every player the windows create writes into the one `player` log, so connects and
        // delivered bytes accumulate across renderers.
        windows.SetPlayers([this] { return std::make_unique<FakePlayer>(player); });
        // The view is attached as the pool creates each pop-up, before any test step can reach it.
        windows.popups().onCreated = [this](CUserVideoPopupWnd& popup) { popup.SetView(&popupView); };
    }
    FakePlayer::Log player;
    PopupView popupView;
};

TEST_F(UserVideo, ShowAndClearSetTheLabels) {
    CWndUserVideo& window = Window(1);
    EXPECT_EQ(window.WindowKind(), kVideoEmpty);
    EXPECT_EQ(window.NameText(), u"当前麦无人");
    window.ShowUser(kOtherId, "小红");
    EXPECT_EQ(window.WindowKind(), kVideoPublic);
    EXPECT_EQ(window.ShownUser(), kOtherId);
    EXPECT_EQ(window.NameText(), u"小红");
    EXPECT_TRUE(loop.HasTimer(window.Window(), kMeterTimer));
    // A negative count is shown as 0.
    window.SetFlowerCount(-5);
    EXPECT_EQ(window.FlowerText(), u"0");
    window.SetFlowerCount(1234);
    EXPECT_EQ(window.FlowerText(), u"1234");
    // User 0 empties the window: the kind goes back to empty, the flower label is blanked and the
    // meter timer stops.
    window.ShowUser(0, "");
    EXPECT_EQ(window.WindowKind(), kVideoEmpty);
    EXPECT_EQ(window.FlowerText(), u"");
    EXPECT_FALSE(loop.HasTimer(window.Window(), kMeterTimer));
}

TEST_F(UserVideo, ToolbarActsThroughTheRoom) {
    CWndUserVideo& own = Window(0);
    CWndUserVideo& other = Window(1);
    own.Show(users[kOwnId]);
    other.Show(users[kOtherId]);

    Click(own, kIdVideoToggle);
    Click(own, kIdVideoToggle);
    Click(own, kIdSoundToggle);
    EXPECT_FALSE(own.SoundOn());
    Click(other, kIdVideoToggle);
    Click(other, kIdSoundToggle);
    EXPECT_FALSE(other.SoundOn());
    // With selfMuted set, SetUserSilenced answers true even for "hear", so the window keeps its
    // sound off.
    switches.selfMuted = true;
    Click(other, kIdSoundToggle);
    EXPECT_FALSE(other.SoundOn());  // he muted himself: stays silent
    // Own window: the video toggle sends camera off then on with state, the sound toggle closes
    // the microphone. Other window: the video toggle stops watching 20002, sound toggles silence
    // and then try to hear him.
    EXPECT_EQ(switches.calls, (std::vector<std::string>{"camera off +state", "camera on +state", "mic closed",
                                                       "unwatch 20002", "silence 20002", "hear 20002"}));

    Click(other, kIdVideoColourBar);
    Click(other, kIdVideoFlowers);
    Click(other, kIdVideoName);
    loop.Send(other.Window(), UM_VIDEO_DOUBLE_CLICK, 0, 0);
    Click(other, kIdTakeThisMic);   // a held window: nothing
    Click(Window(2), kIdTakeThisMic);
    Click(other, kIdClosePrivate);  // a public window has no such button
    // Window(2) shows nobody, so its take-mic button asks for a public microphone; the hook
    // receives position 3 for window index 2.
    EXPECT_EQ(calls, (std::vector<std::string>{"colour bar 20002 ok", "colour bar 20002 ok", "chat target 20002",
                                               "gift target 20002", "locate 20002", "chat target 20002",
                                               "gift target 20002", "locate 20002", "mic request 3"}));
}

TEST_F(UserVideo, MenuOnlyForUsersInTheListAndTakeOffOnlyForHolders) {
    CWndUserVideo& window = Window();
    ShowOther();
    Click(window, kIdVideoMenu);
    // Item 1 is the take-off entry; it stays disabled while the user's flags lack 0x10.
    ASSERT_EQ(views[0].menuShown.size(), 8u);
    EXPECT_EQ(std::u16string(views[0].menuShown[1].text), u"抱下麦");
    EXPECT_FALSE(views[0].menuShown[1].enabled);  // 小红 holds no microphone
    views[0].menuChoice = 1;
    // Choosing a disabled item sends nothing.
    Click(window, kIdVideoMenu);
    EXPECT_TRUE(calls.empty());

    // MenuItems looks the user up again, so changing the flags here enables take-off without
    // showing the user anew.
    users[kOtherId].userFlags = 0x10;
    EXPECT_TRUE(window.MenuItems()[1].enabled);
    Click(window, kIdVideoMenu);
    views[0].menuChoice = 3;
    Click(window, kIdVideoMenu);
    views[0].menuChoice = 4;
    Click(window, kIdVideoMenu);
    views[0].menuChoice = 7;
    Click(window, kIdVideoMenu);
    views[0].menuChoice = 0;
    Click(window, kIdVideoMenu);
    // Five choices give three room calls and two clipboard copies, the name and then the id.
    EXPECT_EQ(calls, (std::vector<std::string>{"take off 20002", "locate 20002", "seal 20002"}));
    EXPECT_EQ(copied, (std::vector<std::u16string>{u"小红", u"20002"}));

    users.erase(kOtherId);
    views[0].menuShown.clear();
    // With the user gone from the list no menu is offered at all.
    Click(window, kIdVideoMenu);
    EXPECT_TRUE(views[0].menuShown.empty());
}

TEST_F(UserVideo, PopOutShowsPicturesInThePopupAndBack) {
    CWndUserVideo& window = Window();
    ShowOther();
    EXPECT_EQ(window.ToolTip(kIdPopOut), u"弹出视频窗口");
    Click(window, kIdPopOut);
    ASSERT_NE(window.popup(), nullptr);
    EXPECT_EQ(window.PopupState(), kPoppedOut);
    EXPECT_EQ(window.ToolTip(kIdPopOut), u"还原");
    EXPECT_EQ(window.popup()->Caption(), u"小红(20002)");
    EXPECT_TRUE(popupView.shown);
    // The pop-up opens at the view's reported screen position (300, 200).
    EXPECT_EQ(popupView.x, 300);

    Frame(window, 32, 24, 0x80, 0);  // opens the renderer on the GUI thread
    // Opening the renderer is posted to the loop, so the pop-up waits until the pending task runs.
    EXPECT_EQ(window.popup()->State(), kPopupWaiting);
    loop.RunPending();
    EXPECT_EQ(window.popup()->State(), kPopupPlaying);
    EXPECT_EQ(player.width, 32);
    Frame(window, 32, 24, 0x80, 0);
    // Only the second picture reached the player: 32 * 24 * 3 = 2304 bytes. The first one opened
    // the renderer.
    EXPECT_EQ(player.delivered, 32 * 24 * 3);
    // While popped out, pictures bypass the embedded view.
    EXPECT_EQ(views[0].drawn, 0);
    // A sender that changes its size gets a renderer of the new size.
    Frame(window, 16, 12, 0x80, 0);
    loop.RunPending();
    // The new size made the pop-up connect a second renderer.
    EXPECT_EQ(player.connects, 2);
    EXPECT_EQ(player.width, 16);

    Click(window, kIdPopOut);
    EXPECT_EQ(window.popup(), nullptr);
    EXPECT_EQ(window.PopupState(), kEmbedded);
    EXPECT_FALSE(popupView.shown);
    // Restoring hands the pop-up back to the pool for reuse.
    EXPECT_EQ(windows.popups().FreeCount(), 1u);
    Frame(window, 8, 8, 0x80, 0);
    // Back in the window, pictures are drawn by the embedded view again.
    EXPECT_EQ(views[0].drawn, 1);
}

TEST_F(UserVideo, VideoOffWhilePoppedOutClosesThePopupAndDropsPictures) {
    CWndUserVideo& window = Window();
    ShowOther();
    Click(window, kIdPopOut);
    Frame(window, 8, 8, 0x80, 0);
    loop.RunPending();
    Click(window, kIdVideoToggle);
    // Video off while popped out hides the video and returns the pop-up to the pool.
    EXPECT_EQ(window.PopupState(), kVideoHidden);
    EXPECT_EQ(window.popup(), nullptr);
    EXPECT_EQ(windows.popups().FreeCount(), 1u);
    EXPECT_GE(player.stopped, 1);
    const int delivered = player.delivered;
    Frame(window, 8, 8, 0x80, 0);
    Frame(window, 8, 8, 0x80, 1);
    loop.RunPending();
    loop.Advance(200);
    // Neither immediate nor queued pictures reach the player or the view while the video is off,
    // even after 200 ms of timers.
    EXPECT_EQ(player.delivered, delivered);
    EXPECT_EQ(views[0].drawn, 0);
    Click(window, kIdPopOut);  // no pop-out while the video is off
    EXPECT_EQ(window.popup(), nullptr);
    // The pop-up's own close button returns it as pop-out off does.
    Click(window, kIdVideoToggle);
    Click(window, kIdPopOut);
    ASSERT_NE(window.popup(), nullptr);
    // The pop-up's close button brings the picture back into the window, as a second pop-out click
    // does.
    loop.Send(window.popup()->Window(), UM_VIRBTN_CLICK, CUserVideoPopupWnd::kIdClose, 0);
    EXPECT_EQ(window.popup(), nullptr);
    EXPECT_EQ(window.PopupState(), kEmbedded);
    // Clear gives a pop-up back too.
    Click(window, kIdPopOut);
    window.Clear();
    // Clear returns any held pop-up, leaving every pooled one free.
    EXPECT_EQ(windows.popups().FreeCount(), windows.popups().Size());
}

TEST_F(UserVideo, SnapshotSavesTheNextDrawnPictureAndOpensTheHint) {
    CWndUserVideo& window = Window();
    ShowOther();
    Frame(window, 6, 4, 0x10);  // queued before the request
    Click(window, kIdSnapshot);
    EXPECT_TRUE(window.SnapshotRequested());
    Frame(window, 6, 4, 0x20);
    loop.RunPending();
    EXPECT_FALSE(windows.snapHint().IsVisible());
    loop.Advance(100);  // draws the first queued picture: that one is saved
    EXPECT_FALSE(window.SnapshotRequested());
    ASSERT_TRUE(windows.snapHint().IsVisible());
    const std::filesystem::path file = windows.snapHint().File();
    // Snapshots go into the own user's folder under the program directory.
    EXPECT_EQ(file.parent_path(), SnapshotFolder(programDirectory, kOwnId));
    EXPECT_EQ(file.extension(), ".png");
    // 18 digits, as SnapshotName builds them: 14 for the local time and 4 for the counter.
    EXPECT_EQ(file.stem().string().size(), 18u);
    const QImage saved(QString::fromStdString(file.string()));
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), QSize(6, 4));
    // Red 0x10 shows the picture queued before the request was saved, not the newer 0x20 one;
    // green and blue are fixed by Frame.
    EXPECT_EQ(saved.pixelColor(0, 0), QColor(0x10, 0x20, 0x40));
    loop.Advance(100);
    // The next drawn picture saves nothing: the request is used up after one file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

    // The hint's buttons: the folder, the picture, or nothing; each closes it.
    loop.Send(windows.snapHint().Window(), UM_VIRBTN_CLICK, kIdSnapFolder, 0);
    EXPECT_FALSE(windows.snapHint().IsVisible());
    windows.snapHint().Open(file.parent_path(), file);
    loop.Send(windows.snapHint().Window(), UM_VIRBTN_CLICK, kIdSnapBrowse, 0);
    windows.snapHint().Open(file.parent_path(), file);
    loop.Send(windows.snapHint().Window(), UM_VIRBTN_CLICK, kIdSnapCancel, 0);
    // Folder opens the folder, browse opens the picture, cancel opens nothing.
    EXPECT_EQ(dialogs.opened, (std::vector<std::u16string>{file.parent_path().u16string(), file.u16string()}));
}

TEST_F(UserVideo, SnapshotThatCannotBeWrittenStillOpensTheHint) {
    std::filesystem::create_directories(programDirectory);
    // A plain file at programDirectory/Users stands where a folder would have to be created, so
    // the picture cannot be written.
    std::ofstream(programDirectory / "Users") << "a file where the folder should be";
    CWndUserVideo& window = Window();
    ShowOther();
    Click(window, kIdSnapshot);
    Frame(window, 2, 2, 0x10, 0);
    loop.RunPending();
    EXPECT_TRUE(windows.snapHint().IsVisible());
    // The hint still names the file it tried to write, though none exists.
    EXPECT_FALSE(std::filesystem::exists(windows.snapHint().File()));
}

TEST(SnapshotName, DigitsOfTheLocalTimeThenFour) {
    std::tm t{};
    t.tm_year = 2013 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 4;
    t.tm_hour = 9;
    t.tm_min = 8;
    t.tm_sec = 7;
    // tm_mon counts from 0, so 4 prints as 05; the counter is padded to four digits, 42 giving
    // 0042.
    EXPECT_EQ(SnapshotName(t, 42), "201305040908070042");
    EXPECT_EQ(SnapshotName(t, 9998), "201305040908079998");
}

TEST_F(UserVideo, PrivatePoolReusesWindowsAndFreesThem) {
    std::vector<CWndUserVideo*> created;
    windows.onPrivateCreated = [&](CWndUserVideo& w) { created.push_back(&w); };
    media::IVideoWindow* first = windows.PrivateWindow(1);
    first->ShowUser(1, "一");
    EXPECT_EQ(windows.PrivateWindow(1), first);
    EXPECT_EQ(windows.KindOf(first), media::VideoWindowKind::Private);
    EXPECT_EQ(windows.KindOf(windows.PublicWindow(2)), media::VideoWindowKind::Public);
    // Only positions 0 to 2 exist, so position 3 gives no window.
    EXPECT_EQ(windows.PublicWindow(3), nullptr);
    EXPECT_EQ(windows.FindWindow(1), first);
    // Each new holder up to kMaxPrivate gets a freshly created private window.
    for (std::uint32_t id = 2; id <= CUserVideoWindows::kMaxPrivate; ++id) windows.PrivateWindow(id)->ShowUser(id, "x");
    EXPECT_EQ(created.size(), CUserVideoWindows::kMaxPrivate);
    // All taken: the longest-held one serves the next holder.
    EXPECT_EQ(windows.PrivateWindow(99), first);
    // Freeing clears the shown user and makes the window the next to be handed out, with no new
    // window created.
    windows.Free(first);
    EXPECT_EQ(first->ShownUser(), 0u);
    EXPECT_EQ(windows.PrivateWindow(100), first);
    EXPECT_EQ(created.size(), CUserVideoWindows::kMaxPrivate);

    auto* window = static_cast<CWndUserVideo*>(first);
    window->ShowUser(100, "私麦");
    window->SetVisible(false);
    EXPECT_FALSE(window->Visible());
    // Closing a private window asks the room to stop watching its user (100).
    Click(*window, kIdClosePrivate);
    EXPECT_EQ(calls, (std::vector<std::string>{"stop private 100"}));
    windows.ClearAll();
    EXPECT_EQ(windows.FindWindow(100), nullptr);
    // ClearAll releases the private windows and makes hidden ones visible again.
    EXPECT_TRUE(window->Visible());
}

}  // namespace
}  // namespace zv::testing
