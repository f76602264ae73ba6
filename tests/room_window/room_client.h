#pragma once
// One client of the reference servers for end-to-end room tests: its own
// program folder with the deployment's tables and texts, its context and main
// frame as a login leaves them, entering a room by the site's room link.
#include <cstring>
#include <memory>

#include "app/app_context.h"
#include "app/main_frm.h"
#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/test_loop.h"
#include "tests/app/app_fixture.h"
#include "tests/app/devserver_process.h"

namespace zv::testing {

constexpr std::uint32_t kRoom = 1001;

struct Client {
    Client(TestLoop& loop, std::uint32_t id, const char* password, const char* nickUtf8) {
        std::filesystem::create_directories(dir.path() / "data");
        app = std::make_unique<AppContext>(loop, dialogs);
        SetProgramPaths(app->config, dir.path() / "zorvik");
        // The deployment's tables, texts and gifts; the per-user files stay in the temporary folder.
        if (const char* program = std::getenv("ZV_PROGRAM_DIR")) {
            GlobalConfig deployed;
            SetProgramPaths(deployed, std::filesystem::path(program) / "zorvik");
            LoadClientData(app->data, deployed);
            app->textInfo.Load(deployed.DataDirectory());
            app->mainFrm->room().gifts().LoadCatalogue(deployed.ItemsDirectory());
        }
        app->EnsureMainFrame();
        app->roomEntryUser.userId = id;
        app->roomEntryUser.level = 1;
        app->roomEntryUser.nickname = ToCodePage(Utf8ToWide(nickUtf8));
        std::strncpy(app->roomEntryUser.loginPassword.data(), password, 31);
    }
    ~Client() {
        app->roomSocket.Close();
        app.reset();
    }

    // A click on the room's link as the site's room list writes it: both network lines.
    bool ClickRoom(const DevServer& server, std::uint32_t roomId = kRoom) {
        const std::u16string link = u"tryroom://" + Utf8ToWide(std::to_string(roomId)) + u";127.0.0.1:" +
                                    Utf8ToWide(std::to_string(server.roomPort(0))) + u";127.0.0.1:" +
                                    Utf8ToWide(std::to_string(server.roomPort(1))) + u";1";
        return frame().lobby().OnBeforeNavigate(link, u"");
    }
    CMainFrm& frame() { return *app->mainFrm; }
    CWndRoom& room() { return frame().room(); }
    bool Lists(std::uint32_t id) {
        for (const ListRow& row : room().userList().GetTab(kTabAll).rows)
            if (row.user && row.id == id) return true;
        return false;
    }
    bool HasLine(const std::u16string& part) {
        for (const RoomLine& line : room().lines().Lines())
            if (line.html.find(part) != std::u16string::npos) return true;
        return false;
    }

    TempDir dir;
    ScriptedDialogs dialogs;
    std::unique_ptr<AppContext> app;
};

}  // namespace zv::testing
