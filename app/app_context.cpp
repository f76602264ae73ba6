#include "app/app_context.h"

#include "app/main_frm.h"
#include "app/wnd_login.h"
#include "config/platform_registry.h"
#include "platform/window_runtime.h"

namespace zv {

AppContext::AppContext(MessageLoop& loop_, IDialogs& dialogs_)
    : loop(loop_), dialogs(dialogs_), loginSocket(loop_), loginHandler(loop_, loginSocket) {
    loginSocket.SetHandler(&loginHandler);
    login = std::make_unique<CWndLogin>(*this);
    mainFrm = std::make_unique<CMainFrm>(*this);
}

AppContext::~AppContext() {
    mainFrm.reset();
    login.reset();
    loginSocket.Close();
}

bool AppContext::Init(const std::filesystem::path& executable) {
    SetProgramPaths(config, executable);
    if (!LoadGlobalConfig(config, PlatformRegistry::Get().Default().configFile, dialogs)) return false;
    LoadClientData(data, config);
    textInfo.Load(config.DataDirectory());
    return true;
}

void AppContext::CreateWindows() {
    login->Create();
    login->Show();
}

bool AppContext::EnsureMainFrame() { return mainFrm->Create(); }

void AppContext::Quit(int code) {
    quitRequested = true;
    exitCode = code;
    if (onQuit) onQuit(code);
}

}  // namespace zv
