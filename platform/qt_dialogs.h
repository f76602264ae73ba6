#pragma once
// The programs' dialog service on Qt widgets and the desktop's URL handler.
#include <functional>

#include "platform/dialogs.h"

class QWidget;

namespace zv {

class QtDialogs final : public IDialogs {
public:
    // Maps a window id to the widget that owns dialogs over it (may return null).
    explicit QtDialogs(std::function<QWidget*(WindowId)> widgetOf) : widgetOf_(std::move(widgetOf)) {}

    int MessageBox(WindowId owner, const std::u16string& text, const std::u16string& caption,
                   unsigned flags) override;
    std::optional<std::u16string> AskText(WindowId owner, const std::u16string& prompt,
                                          const std::u16string& caption, bool password) override;
    std::optional<std::filesystem::path> OpenFile(WindowId owner, const std::u16string& caption,
                                                  const std::u16string& filter) override;
    bool OpenUrl(const std::u16string& url) override;

private:
    std::function<QWidget*(WindowId)> widgetOf_;
};

}  // namespace zv
