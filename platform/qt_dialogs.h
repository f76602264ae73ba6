#pragma once
// The programs' dialog service on Qt widgets and the desktop's URL handler.
#include <functional>

#include "platform/dialogs.h"

class QWidget;

namespace zv {

class QtDialogs final : public IDialogs {
public:
    // Shows a message box over `owner` (may be null) and returns the answer.
    using MessageBoxLook = std::function<int(QWidget* owner, const std::u16string& text,
                                             const std::u16string& caption, unsigned flags)>;

    // Maps a window id to the widget that owns dialogs over it (may return null).
    explicit QtDialogs(std::function<QWidget*(WindowId)> widgetOf) : widgetOf_(std::move(widgetOf)) {}
    // The program's own message boxes; plain Qt boxes until one is given.
    void SetMessageBoxLook(MessageBoxLook look) { look_ = std::move(look); }

    int MessageBox(WindowId owner, const std::u16string& text, const std::u16string& caption,
                   unsigned flags) override;
    std::optional<std::u16string> AskText(WindowId owner, const std::u16string& prompt,
                                          const std::u16string& caption, bool password) override;
    std::optional<std::filesystem::path> OpenFile(WindowId owner, const std::u16string& caption,
                                                  const std::u16string& filter) override;
    bool OpenUrl(const std::u16string& url) override;

private:
    // The owner's widget while it shows, else the active window.
    QWidget* Owner(WindowId owner) const;

    std::function<QWidget*(WindowId)> widgetOf_;
    MessageBoxLook look_;
};

}  // namespace zv
