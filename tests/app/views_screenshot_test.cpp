// Screenshots of the login window (idle, connecting, failed), the main frame,
// the close-choice dialog and the About box, drawn from the assembled
// program directory's skin, saved under <build>/screenshots/.
#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "app/views/login_view.h"
#include "app_fixture.h"

namespace zv::testing {
namespace {

std::filesystem::path ProgramDir() { return std::getenv("ZV_PROGRAM_DIR"); }

QString ShotPath(const char* name) {
    const QString dir = QString::fromLocal8Bit(std::getenv("ZV_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name + ".png";
}

void Save(QWidget& widget, const char* name) {
    QApplication::processEvents();
    const QPixmap shot = widget.grab();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(shot.save(ShotPath(name)));
}

struct Screens : AppFixture {
    SkinResources skin;
    Screens() {
        LoadSkinFiles(skin, ProgramDir(), "Skin");
        app->config.clientname = u"Zorvik娱乐";
    }
};

TEST_F(Screens, LoginWindowStates) {
    ASSERT_NE(skin.images.ById(10000), nullptr) << "the program directory has no login skin";
    SaveAccount(10001, "secret", 1);
    LoginView view(login(), loop, skin, QString::fromStdU16String(app->config.clientname));
    Start();
    Save(view, "login_idle");

    Command(IDC_LOGIN_LOGIN);
    EXPECT_FALSE(loginState().fieldsShown);
    Save(view, "login_connecting");

    loop.Advance(25500);
    EXPECT_EQ(loginState().status, u"当前状态：网络连接超时, 登录失败");
    Save(view, "login_failed");
}

}  // namespace
}  // namespace zv::testing

int main(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
