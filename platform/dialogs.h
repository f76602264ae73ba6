#pragma once
// Message boxes, questions, prompts, file choosers and "open in the browser"
// go through this one service so tests can script the answers and read what
// was shown.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_runtime.h"

namespace zv {

// Message box styles and answers, numbered as the window logic expects.
enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // owner 0: over the desktop.
    virtual int MessageBox(WindowId owner, const std::u16string& text, const std::u16string& caption,
                           unsigned flags) = 0;
    // The typed text, or nothing when cancelled.
    virtual std::optional<std::u16string> AskText(WindowId owner, const std::u16string& prompt,
                                                  const std::u16string& caption, bool password) = 0;
    virtual std::optional<std::filesystem::path> OpenFile(WindowId owner, const std::u16string& caption,
                                                          const std::u16string& filter) = 0;
    // Opens an address, file or folder with the desktop's default handler.
    virtual bool OpenUrl(const std::u16string& url) = 0;
};

// Opens `url` with the desktop's handler; when none starts, a message box
// gives the user the address to open by hand. Returns whether it opened.
bool OpenUrlOrTell(IDialogs& dialogs, WindowId owner, const std::u16string& url);

// Records everything shown and answers from scripted queues (defaults: OK/YES,
// cancelled prompts, no file).
class ScriptedDialogs final : public IDialogs {
public:
    struct Shown {
        WindowId owner;
        std::u16string text;
        std::u16string caption;
        unsigned flags;
    };

    int MessageBox(WindowId owner, const std::u16string& text, const std::u16string& caption,
                   unsigned flags) override;
    std::optional<std::u16string> AskText(WindowId owner, const std::u16string& prompt,
                                          const std::u16string& caption, bool password) override;
    std::optional<std::filesystem::path> OpenFile(WindowId owner, const std::u16string& caption,
                                                  const std::u16string& filter) override;
    bool OpenUrl(const std::u16string& url) override;

    std::deque<int> answers;
    std::deque<std::optional<std::u16string>> texts;
    std::deque<std::optional<std::filesystem::path>> files;
    std::vector<Shown> shown;  // message boxes and prompts, in order
    std::vector<std::u16string> opened;
    bool browserStarts = true;  // what OpenUrl answers
};

}  // namespace zv
