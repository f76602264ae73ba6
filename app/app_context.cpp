#include "app/app_context.h"

#include "app/main_frm.h"
#include "app/wnd_login.h"
#include "config/platform_registry.h"
#include "config/user/user_files.h"
#include "platform/window_runtime.h"

namespace zv {

AppContext::AppContext(MessageLoop& loop_, IDialogs& dialogs_)
    : loop(loop_),
      dialogs(dialogs_),
      loginSocket(loop_),
      loginHandler(loop_, loginSocket),
      roomSocket(loop_),
      roomHandler(loop_, roomSocket, joinParams),
      headImages(loop_, pictures),
      registration(loop_),
      headUploader(loop_, dialogs_, pictures, headImages, config.programDirectory) {
    loginSocket.SetHandler(&loginHandler);
    roomSocket.SetHandler(&roomHandler);
    // Chat, gifts and bank orders must not be lost to a momentarily full socket.
    roomSocket.EnableSendQueue(kRoomSendQueueBytes);
    pictures.SetNotify([this](int type, std::uint32_t a, std::uint32_t b) { headImages.OnPictureNotify(type, a, b); });
    startPictureClient = [this](const PictureServer& server) {
        pictures.SetServer(server.host, server.port);
        pictures.SetOwnUserId(currentUser.userId);
        pictures.Start();
    };
    login = std::make_unique<CWndLogin>(*this);
    mainFrm = std::make_unique<CMainFrm>(*this);
}

AppContext::~AppContext() {
    // Only userenv.conf: the texts and font in memory may be an earlier
    // account's, kept because this one has no files of its own.
    if (loggedIn) SaveUserEnv();
    mainFrm.reset();
    login.reset();
    loginSocket.Close();
    roomSocket.Close();
    pictures.Stop();  // its notifications reach the store until the thread has ended
}

bool AppContext::Init(const std::filesystem::path& executable) {
    SetProgramPaths(config, executable);
    if (!LoadGlobalConfig(config, PlatformRegistry::Get().Default().configFile, dialogs)) return false;
    pictures.CreateCacheFolders(config.platformDirectory);
    headImages.SetHeadImageDirectory(config.HeadImageDirectory());
    LoadClientData(data, config);
    textInfo.Load(config.DataDirectory());
    quickPhrases.Load(config.DataDirectory());
    // The room was made before the configuration said where the program lives.
    mainFrm->room().gifts().LoadCatalogue(config.ItemsDirectory());
    return true;
}

void AppContext::CreateWindows() {
    login->Create();
    login->Show();
}

bool AppContext::EnsureMainFrame() { return mainFrm->Create(); }

void AppContext::LoadUserFiles(std::uint32_t account) {
    zv::LoadUserFiles(config.programDirectory, account, userEnv, tempCache);
}

void AppContext::SaveUserEnv() {
    SaveUserFiles(config.programDirectory, savedLogin.accountNumber, userEnv, kSaveUserEnv);
}

void AppContext::Quit(int code) {
    quitRequested = true;
    exitCode = code;
    if (onQuit) onQuit(code);
}

}  // namespace zv
