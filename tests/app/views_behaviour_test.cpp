// The views as a user handles them: focus in the login window, Escape and
// Enter in the dialogs, tooltips and hand cursors of window-less buttons,
// dragging the About box, and the caption laid out after a resize from outside.
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolTip>

#include "app/views/about_box.h"
#include "app/views/login_view.h"
#include "app/views/logout_view.h"
#include "app/views/main_frame_view.h"
#include "app/wnd_logout.h"
#include "app_fixture.h"

namespace zv::testing {
namespace {

constexpr std::uint8_t kSameVersion[4] = {0, 0, 1, 20};

// Sends a single key press with no release, straight to the widget and regardless of focus.
void Key(QWidget& widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Builds a mouse event at a widget-local point together with its global position. A move reports
// no changing button, while a press or release reports the left one; buttons carries the buttons
// held.
void Mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const QPointF global = widget.mapToGlobal(QPointF(at));
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The skin is loaded from the directory in ZV_PROGRAM_DIR. The login view is built in the fixture,
// so it exists before any test calls Start.
struct Views : AppFixture {
    SkinResources skin;
    std::unique_ptr<LoginView> loginView;
    Views() {
        LoadSkinFiles(skin, std::getenv("ZV_PROGRAM_DIR"), "Skin");
        loginView = std::make_unique<LoginView>(login(), loop, skin, QStringLiteral("Zorvik"));
    }
    // Finds the password field as the line edit with password echo, or returns null if the view
    // has none.
    QLineEdit* Password() {
        for (auto* edit : loginView->findChildren<QLineEdit*>())
            if (edit->echoMode() == QLineEdit::Password) return edit;
        return nullptr;
    }
    // A member login: account 10001 is typed, the login command is sent, and a successful reply
    // with kSameVersion follows.
    void LogIn() {
        TypeAccount(u"10001", u"pw");
        Command(IDC_LOGIN_LOGIN);
        ReplyOk(10001, 1, kSameVersion);
    }
};

TEST_F(Views, LoginFocusGoesToTheFieldStillToFill) {
    SaveAccount(10001, "secret", 0);  // remembered without its password
    Start();
    // Start loads the saved account, so the account field is already filled and focus moves to the
    // empty password field.
    ASSERT_NE(Password(), nullptr);
    EXPECT_EQ(loginView->focusWidget(), Password());

    // A refused password comes back selected, so typing replaces it.
    TypeAccount(u"10001", u"wrong");
    Command(IDC_LOGIN_LOGIN);
    // After the refusal, the view puts focus back on the password field and selects its whole
    // text.
    ReplyError("bad password");
    EXPECT_EQ(loginView->focusWidget(), Password());
    EXPECT_EQ(Password()->selectedText(), QStringLiteral("wrong"));
}

TEST_F(Views, AfterAGuestSwitchesAccountTheAccountFieldHasFocus) {
    // The frame view is built before Start and the login so that it follows the main frame as it
    // is shown and hidden.
    MainFrameView frameView(*app, skin, *loginView);
    Start();
    Command(IDC_LOGIN_GUEST);
    ReplyOk(90000001, 0, kSameVersion);
    ASSERT_TRUE(frameView.isVisible());
    // Switching account brings the login view back and hides the frame view.
    loop.Send(app->mainFrm->Window(), UM_SWITCH_ACCOUNT, 0, 0);
    ASSERT_TRUE(loginView->isVisible());
    EXPECT_FALSE(frameView.isVisible());
    ASSERT_NE(loginView->focusWidget(), nullptr);
    EXPECT_TRUE(loginView->focusWidget()->inherits("QComboBox"));  // the editable account list
}

TEST_F(Views, DialogsTakeEscapeAndEnter) {
    MainFrameView frameView(*app, skin, *loginView);
    Start();
    LogIn();

    loop.Send(app->mainFrm->Window(), WM_COMMAND, ID_TRAY_ABOUT, 0);
    ASSERT_TRUE(frameView.aboutBox().isVisible());
    // Escape hides the widget and also clears the app-side aboutShown flag, so the two stay in
    // step.
    Key(frameView.aboutBox(), Qt::Key_Escape);
    EXPECT_FALSE(frameView.aboutBox().isVisible());
    EXPECT_FALSE(app->mainFrm->State().aboutShown);
    loop.Send(app->mainFrm->Window(), WM_COMMAND, ID_TRAY_ABOUT, 0);
    // Enter closes the About box the same way Escape does.
    Key(frameView.aboutBox(), Qt::Key_Return);
    EXPECT_FALSE(frameView.aboutBox().isVisible());

    frameView.logout().Open();
    // Escape on the logout dialog acts as cancel: the dialog closes and the main frame stays
    // visible.
    Key(frameView.logoutView(), Qt::Key_Escape);
    EXPECT_FALSE(frameView.logout().State().visible);
    EXPECT_TRUE(app->mainFrm->State().visible);
    frameView.logout().Open();  // 最小化到托盘 is chosen by default
    // Enter takes the default choice, so the main frame is hidden as well.
    Key(frameView.logoutView(), Qt::Key_Enter);
    EXPECT_FALSE(frameView.logout().State().visible);
    EXPECT_FALSE(app->mainFrm->State().visible);
}

TEST_F(Views, SkinnedButtonsShowTooltipsAndLinksAHand) {
    Start();
    // The close button sits at the window's top right corner.
    const QPoint close(loginView->width() - 14, 12);
    // The view answers a ToolTip help event at the close button's point with that button's text.
    QHelpEvent help(QEvent::ToolTip, close, loginView->mapToGlobal(close));
    QApplication::sendEvent(loginView.get(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("关闭"));

    LayoutRect link{};
    // The find-password link's rectangle is resolved from the skin layout for a 347 by 270 window.
    // Its key is 10000 plus the control id minus 1000.
    skin.layout.Resolve(10000 + IDC_LOGIN_GETPWD - 1000, 0, {0, 0, 347, 270}, link);
    Mouse(*loginView, QEvent::MouseMove, QPoint(link.left + 5, link.top + 5), Qt::NoButton);
    EXPECT_EQ(loginView->cursor().shape(), Qt::PointingHandCursor);
    // Moving to 20,120, a point off every link, must drop the hand cursor.
    Mouse(*loginView, QEvent::MouseMove, QPoint(20, 120), Qt::NoButton);
    EXPECT_NE(loginView->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(Views, AboutBoxMovesByItsCaption) {
    MainFrameView frameView(*app, skin, *loginView);
    Start();
    LogIn();
    loop.Send(app->mainFrm->Window(), WM_COMMAND, ID_TRAY_ABOUT, 0);
    AboutBox& about = frameView.aboutBox();
    const QPoint before = about.pos();
    // Press at 60,12 inside the caption, move to 100,42, then release. The box must move by the
    // same 40,30.
    Mouse(about, QEvent::MouseButtonPress, QPoint(60, 12), Qt::LeftButton);
    Mouse(about, QEvent::MouseMove, QPoint(100, 42), Qt::LeftButton);
    Mouse(about, QEvent::MouseButtonRelease, QPoint(100, 42), Qt::NoButton);
    EXPECT_EQ(about.pos(), before + QPoint(40, 30));
}

TEST_F(Views, CaptionButtonsFollowAResizeFromOutside) {
    MainFrameView frameView(*app, skin, *loginView);
    Start();
    LogIn();
    // A resize of the Qt widget from outside must reach the app-side frame state once pending
    // events have run.
    frameView.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(app->mainFrm->State().rect.width, 800);
    // The close button's glyph is drawn light on the blue caption at the new right edge.
    const QImage shot = frameView.grab().toImage();
    bool glyph = false;
    // Scans a 24 by 20 pixel strip, between 30 and 6 pixels left of the new right edge, for any
    // pixel with lightness above 200.
    for (int x = 800 - 30; x < 800 - 6; ++x)
        for (int y = 8; y < 28; ++y) glyph |= QColor(shot.pixel(x, y)).lightness() > 200;
    EXPECT_TRUE(glyph);
}

}  // namespace
}  // namespace zv::testing

// QApplication must exist before any widget is made, so it is created ahead of the test runner.
int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
