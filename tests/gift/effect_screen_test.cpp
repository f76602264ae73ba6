// A running effect over the room, as people see it: the real room window on
// a virtual X screen with a compositor, a gift whose effect the launcher
// starts in the real player program beside the client, and the whole screen
// grabbed while it plays (saved under <build>/screenshots/). The player's
// window lets the room show through around the animation, lets clicks through
// to it, and ends by itself.
#include <QScreen>
#include <cstdio>
#include <string>

#include "tests/gift/gift_screen_fixture.h"

namespace zv::testing {
namespace {

QImage Screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

// What `xdotool <args>` prints.
std::string Xdotool(const std::string& args) {
    std::string out;
    if (FILE* p = popen(("xdotool " + args + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The visible windows of the player program (its X instance name is the program's name), one per line.
std::string PlayerWindows(const char* program) {
    return Xdotool(std::string("search --onlyvisible --classname '^") + program + "$'");
}
bool PlayerShown(const char* program) { return !PlayerWindows(program).empty(); }

// The window the pointer is over at `p`, as the server finds it for a click.
std::string WindowUnderPointer(QPoint p) {
    const std::string shell = Xdotool("mousemove " + std::to_string(p.x()) + " " + std::to_string(p.y()) +
                                      " getmouselocation --shell");
    const auto at = shell.find("WINDOW=");
    return at == std::string::npos ? std::string() : shell.substr(at + 7, shell.find('\n', at) - at - 7);
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 24;
}

// Pixels of `area` that differ between the two pictures.
int Changed(const QImage& before, const QImage& now, const QRect& area) {
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            if (!Near(before.pixel(x, y), now.pixel(x, y))) ++changed;
    return changed;
}

struct EffectScreen : GiftScreens {
    RoomView view{*room, chat, skin, &frame};
    QRect effectArea;  // where the players put their window: the middle of the screen

    EffectScreen() {
        frame.move(0, 0);
        frame.show();
        FillRoom();
        room->SetEntry(1, 1);
        room->Show(true);
        Send(Gift(20001, "夜色温柔", 10001, "星河漫步", 1, 99));
        loop.Advance(1000);
        EXPECT_TRUE(Shows(loop, view.chat().views().publicView(), QStringLiteral("星河漫步")));
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        effectArea = QRect(0, 0, 360, 240);
        effectArea.moveCenter(screen.center());
    }

    // Sends `gift`, waits until the launcher's `player` shows its window and
    // has played a while, saves the screen, and waits for the player to end.
    void ShowEffect(const GiftRecord& gift, const char* player, const QString& name) {
        QElapsedTimer settle;  // the web views finish painting the room first
        settle.start();
        Spin([&] { return settle.elapsed() > 800; });
        const QImage before = Screen();
        Send(gift);  // the launcher's thread starts the player
        ASSERT_TRUE(Spin([&] { return PlayerShown(player); }, 20000)) << player << " showed no window";
        QElapsedTimer playing;
        playing.start();
        Spin([&] { return playing.elapsed() > 1200; });
        const QImage shot = Screen();
        ASSERT_TRUE(shot.save(ScreenshotPath(name)));
        const int sampled = effectArea.width() * effectArea.height() / 4;
        EXPECT_GT(Changed(before, shot, effectArea), sampled / 100) << "nothing of the effect is seen";
        // Around the animation the room shows through the player's window.
        const QRect outer = effectArea.adjusted(-40, -40, 40, 40);
        for (const QPoint p : {outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight()})
            EXPECT_TRUE(Near(before.pixel(p), shot.pixel(p))) << "the room is hidden at " << p.x() << "," << p.y();
        // A click on the effect reaches the room beneath it.
        const std::string under = WindowUnderPointer(effectArea.center());
        EXPECT_FALSE(under.empty());
        EXPECT_EQ(PlayerWindows(player).find(under), std::string::npos) << "the effect takes the clicks";
        EXPECT_TRUE(Spin([&] { return !PlayerShown(player); }, 10000)) << player << " did not end by itself";
    }
};

TEST_F(EffectScreen, FlashEffectOverTheRoom) {
    ShowEffect(Gift(20002, "清风徐来", 20008, "特邀歌手", 10, 99), "PlayFlash", QStringLiteral("gift_effect_over_room"));
}

TEST_F(EffectScreen, FireworksOverTheRoom) {
    ShowEffect(Gift(20006, "城主大人", 20007, "城主夫人", 11, 1), "fireworks", QStringLiteral("gift_fireworks_over_room"));
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
