#pragma once
// AppContext: the one application-wide state object. It holds, for the whole
// run, the configuration and tables, the login connection with its handler,
// the logged-in user, and the login window and main frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/auto_login_lock.h"
#include "app/current_user.h"
#include "app/login_svr_client_handler.h"
#include "chat/quick_phrases.h"
#include "chat/text_info_mgr.h"
#include "chat/wnd_chat_input.h"
#include "config/global_config.h"
#include "config/tables/client_data.h"
#include "config/tables/saved_login.h"
#include "config/user/temp_cache.h"
#include "config/user/user_env.h"
#include "lobby/wnd_reg_new_user.h"
#include "net/caccclient_socket.h"
#include "room/join_params.h"
#include "room/room_svr_client_handler.h"
#include "net/head_image_store.h"
#include "net/picture_client.h"
#include "net/wnd_head_uploader.h"

namespace zv {

class CMainFrm;
class CWndLogin;
class IDialogs;
class MessageLoop;

class AppContext {
public:
    static constexpr int kFrameWidth = 1024;
    static constexpr int kFrameHeight = 736;
    // What the room connection may hold back before the server counts as gone.
    static constexpr std::size_t kRoomSendQueueBytes = 1 << 20;

    AppContext(MessageLoop& loop, IDialogs& dialogs);
    ~AppContext();

    // Program paths from `executable`, the configuration (false: start-up
    // ends, the message box was shown), then every data file, failures ignored.
    bool Init(const std::filesystem::path& executable);
    // Creates and shows the login window (the main frame's comes at login).
    void CreateWindows();
    // Creates the main frame's window if it does not exist yet.
    bool EnsureMainFrame();
    void Quit(int exitCode = 0);
    // The per-user files of `account` into userEnv and tempCache.
    void LoadUserFiles(std::uint32_t account);
    // userenv.conf of the remembered login's account.
    void SaveUserEnv();
    std::filesystem::path SavedAccountsPath() const { return ClientData::SavedAccountsPath(config); }

    MessageLoop& loop;
    IDialogs& dialogs;
    GlobalConfig config;
    ClientData data;
    CTextInfoMgr textInfo;

    CACCClientSocket loginSocket;
    CLoginSvrClientHandler loginHandler;
    JoinParams joinParams;
    CACCClientSocket roomSocket;
    CRoomSvrClientHandler roomHandler;
    PictureClient pictures;
    HeadImageStore headImages;
    CWndRegNewUser registration;  // also the internal browser
    WndHeadUploader headUploader;

    SavedLogin savedLogin;
    CurrentUser currentUser;
    CurrentUser roomEntryUser;  // the copy room entry works from
    bool loggedIn = false;
    UserEnv userEnv;  // netmode 2 is Netcom, anything else Telecom or automatic
    TempCache tempCache;
    QuickPhrases quickPhrases;
    ChatSpeedClocks chatClocks;  // kept across rooms, so leaving and entering does not reset the limits
    std::filesystem::path autoLoginLockPath = AutoLoginLock::DefaultPath();

    // Constructed with the context, so views can attach before any window exists.
    std::unique_ptr<CWndLogin> login;
    std::unique_ptr<CMainFrm> mainFrm;

    // SetServer and Start of the picture connection after a login (tests replace it).
    std::function<void(const PictureServer&)> startPictureClient;
    std::function<void(int exitCode)> onQuit;
    bool quitRequested = false;
    int exitCode = 0;
};

}  // namespace zv
