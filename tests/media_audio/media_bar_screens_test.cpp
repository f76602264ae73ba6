// Screenshots of the media bar drawn from the assembled program directory's
// skin, over scripted sound devices: the bar in a room, with its audio-input
// menu open, and while renaming; saved under <build>/screenshots/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QUrl>

#include "config/skin/skin_resources.h"
#include "lobby/views/web_engine_setup.h"
#include "media/audio/views/media_setting_view.h"
#include "net/head_image_store.h"
#include "platform/code_page.h"
#include "tests/media_audio/media_bar_parts.h"
#include "tests/support/screenshot.h"

namespace zv::testing {
namespace {

// Pumps Qt events for ms milliseconds of real time, at most 20 ms per pass, so painting and the
// web page can progress.
void Spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The small page of the bar, as a site would serve it.
std::u16string FlashPage() {
    // Writes the page into a temporary flash.html and returns its file URL, so the bar loads it
    // with no network.
    const QString file = QDir::temp().filePath("flash.html");
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(R"(<!doctype html><meta charset="utf-8"><body style="margin:0;font:13px 'WenQuanYi Micro Hei';
background:linear-gradient(90deg,#ff7a2f,#e83a7a);color:#fff;height:40px;display:flex;align-items:center;
justify-content:center;border-radius:6px;overflow:hidden"><b>周末K歌大赛</b>&nbsp;·&nbsp;报名赢金币 ›</body>)");
    return QUrl::fromLocalFile(file).toString().toStdU16String();
}

// The bar over scripted devices. Mixer 0 has microphone control 0 at 70 and playback control 1 at
// 45, both out of 0 to 100. There are three inputs with the first active, and the latency probe
// always answers 38.
class MediaBarScreens : public ::testing::Test {
protected:
    MediaBarScreens() {
        LoadSkinFiles(skin_, ProgramDir(), "Skin");
        parts_.config.flash_url = FlashPage();
        images_.SetHeadImageDirectory(ProgramDir() / "imageheader");
        // Level 32 makes the user a member, and room 8001 lets the rename at the end send an
        // update.
        profile_.profile = {10001, 32, 0, 1, ToCodePage(u"星河漫步"), {}, {}};
        profile_.roomId = 8001;
        auto mixer = std::make_unique<FakeMixer>(FakeMixerSetup{
            .microphone = {{0, {0, 0, 0, 100, 70}}}, .playback = {{0, {0, 1, 0, 100, 45}}}});
        auto inputs = std::make_unique<FakeInputs>();
        inputs->names = {"麦克风 (USB Audio)", "线路输入 (后面板)", "立体声混音 (Realtek High Definition Audio)"};
        inputs->active = {1, 0, 0};
        MediaBarDevices devices;
        devices.mixer = testing::HandOver<av::ISystemMixer>(std::move(mixer));
        devices.inputs = testing::HandOver<av::IAudioHelper>(std::move(inputs));
        devices.probe = [](const char*) { return 38u; };
        bar_ = std::make_unique<CWndMediaSetting>(parts_.context(), std::move(devices));
        bar_->hooks().profile = &profile_;
        bar_->hooks().headImages = &images_;
        bar_->hooks().switches = &switches_;
        // Starts muted, so the first microphone command in the test opens it.
        parts_.userEnv.micMuted = 1;
        frame_.resize(1024, 120);
        frame_.setStyleSheet("background:#eef2f8");
    }

    // Lets the latency round and the web page arrive.
    void Settle() {
        // Rounds run only in an active room. The loop is run until the 38 ms text appears, then
        // 1.5 s of real time lets the page load.
        parts_.context().state.roomState = kRoomActive;
        loop_.Advance(CWndMediaSetting::kLatencyMs);
        loop_.RunUntil([&] { return !bar_->State().latencyText.empty(); });
        Spin(1500);
    }

    // Members are built in declaration order; loop_ comes first because parts_, images_ and
    // switches_ take it, or something built from it, in their initializers.
    TestLoop loop_;
    MediaBarParts parts_{loop_};
    SkinResources skin_;
    PictureClient client_;
    HeadImageStore images_{loop_, client_};
    FakeProfileHost profile_;
    FakeSwitches switches_{parts_.userEnv};
    std::unique_ptr<CWndMediaSetting> bar_;
    QWidget frame_;
};

TEST_F(MediaBarScreens, TheBarWithItsMenuAndTheRename) {
    // Without the room skin in the program directory, the test stops here with the message instead
    // of drawing an empty bar.
    ASSERT_NE(skin_.images.ById(3060), nullptr) << "the program directory has no room skin";
    MediaSettingView view(*bar_, loop_, skin_, &frame_);
    // The view sits at the bottom of the 120-pixel frame.
    view.setGeometry(0, 120 - MediaSettingView::kHeight, 1024, MediaSettingView::kHeight);
    frame_.show();
    Settle();
    EXPECT_EQ(bar_->State().latencyText, u"网络延迟: 38ms");
    SaveScreenshot(frame_, "media_bar");

    // The speaker muted, the microphone open, karaoke on.
    bar_->OnCommand(IDC_MEDIA_MIC);
    bar_->OnCommand(IDC_MEDIA_SPEAKER);
    bar_->OnCommand(IDC_MEDIA_KARAOKE);
    // Microphone opened from its muted start, speaker muted, karaoke switched on.
    EXPECT_FALSE(bar_->MicMuted());
    EXPECT_TRUE(bar_->SpeakerMuted());
    Spin(200);
    SaveScreenshot(frame_, "media_bar_switched");

    // The audio-input menu over the bar, in one picture.
    QMenu* menu = view.ShowInputMenu(view.mapToGlobal(QPoint(460, 0)));
    ASSERT_NE(menu, nullptr);
    Spin(300);
    // The bar is drawn lower by the popup's height, and the popup is drawn at 120 - kHeight. The
    // popup's bottom edge, popup.height + 120 - kHeight, is then exactly the view's top edge in
    // the composite.
    const QPixmap bar = frame_.grab();
    const QPixmap popup = menu->grab();
    QPixmap both(bar.width(), bar.height() + popup.height());
    both.fill(QColor(0xEE, 0xF2, 0xF8));
    {
        QPainter p(&both);
        p.drawPixmap(0, popup.height(), bar);
        p.drawPixmap(460, 120 - MediaSettingView::kHeight, popup);
    }
    ASSERT_TRUE(both.save(ScreenshotPath("media_bar_inputs")));
    const auto actions = menu->actions();
    // One entry per scripted input name; only the first is checked, matching the active flags {1,
    // 0, 0}.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isChecked());
    menu->close();

    // Quick rename: the edit over the name, the whole name selected.
    bar_->OnCommand(IDC_MEDIA_NAME);
    // The rename edit is the view's only QLineEdit, which is how it is found here.
    auto* edit = view.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->selectedText(), QStringLiteral("星河漫步"));
    Spin(200);
    SaveScreenshot(frame_, "media_bar_rename");
    edit->setText(QStringLiteral("星河漫步2"));
    // Emitting returnPressed stands in for pressing Enter, which ends the rename and sends one
    // update.
    emit edit->returnPressed();
    EXPECT_FALSE(edit->isVisible());
    ASSERT_EQ(profile_.updates.size(), 1u);
    EXPECT_EQ(ToWide(profile_.updates[0].nickname), u"星河漫步2");
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    // Web engine preparation runs before the QApplication is built, and that application exists
    // before any test makes widgets.
    zv::PrepareWebEngine();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
