#pragma once
// CWndSnapHint: the small window that tells a snapshot was taken and opens
// the photo folder or the picture itself with the desktop's default handler.
#include <filesystem>
#include <string>

#include "platform/dialogs.h"
#include "platform/window_runtime.h"

namespace zv {

enum SnapHintControl : unsigned {
    kIdSnapFolder = 3901,
    kIdSnapBrowse = 3902,
    kIdSnapCancel = 3903,
    kIdSnapClose = 3904,
};

class ISnapHintView {
public:
    virtual void ShowHint(bool visible) = 0;

protected:
    ~ISnapHintView() = default;
};

class CWndSnapHint final : public IWindowProc {
public:
    static constexpr int kWidth = 300, kHeight = 150;
    static constexpr const char16_t* kCaption = u"拍照成功";
    static constexpr const char16_t* kText = u"拍照成功(点击浏览, 打开相片)";

    CWndSnapHint(MessageLoop& loop, IDialogs& dialogs);
    ~CWndSnapHint();

    void SetView(ISnapHintView* view) { view_ = view; }
    WindowId Window() const { return window_; }

    void Open(const std::filesystem::path& folder, const std::filesystem::path& file);
    bool IsVisible() const { return visible_; }
    const std::filesystem::path& File() const { return file_; }

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    void Close();

    MessageLoop& loop_;
    IDialogs& dialogs_;
    ISnapHintView* view_ = nullptr;
    WindowId window_;
    std::filesystem::path folder_, file_;
    bool visible_ = false;
};

}  // namespace zv
