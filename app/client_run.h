#pragma once
// The client process from start to exit: code page, network library, the
// application context, the login window, the first-run report and the message
// loop, shut down in reverse.
#include <filesystem>
#include <functional>

class QWidget;

namespace zv {

struct ClientHooks {
    // Runs once, when the login window has painted for the first time.
    std::function<void(QWidget& loginWindow)> loginShown;
};

// Needs a QApplication. `executable` names the program file whose folder is
// the program directory. Returns the exit code.
int RunClient(const std::filesystem::path& executable, const ClientHooks& hooks = {});

}  // namespace zv
