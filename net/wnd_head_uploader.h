#pragma once
// WndHeadUploader: the window in which the user cuts a square out of a
// picture and uploads it as the own head picture (a 100 x 100 PNG), with a
// progress bar fed by the picture client's notifications.
#include <QImage>
#include <QRect>
#include <filesystem>
#include <functional>

#include "net/head_image_store.h"
#include "net/picture_client.h"

namespace zv {

class IDialogs;

struct HeadUploaderState {
    bool visible = false;
    unsigned raises = 0;
    QSize size;           // the window: picture + (20, 97), each side 240..640
    QImage picture;
    QRect shown;          // where the scaled picture is drawn, window coordinates
    QRect selection;      // window coordinates; empty while nothing is selected
    bool progressVisible = false;
    int progress = 0;
    int progressMax = 100;
};

class WndHeadUploader final : public IWindowProc {
public:
    static constexpr int kCaptionDrag = 28;
    static constexpr int kOutput = 100;

    WndHeadUploader(MessageLoop& loop, IDialogs& dialogs, PictureClient& client, HeadImageStore& images,
                    const std::filesystem::path& programDirectory);
    ~WndHeadUploader();

    // Takes `picture` unless an upload is running (the view centres the window).
    void Open(const QImage& picture);
    // The picture area for a window of `size` (the skin's item, less 2 pixels each side).
    std::function<QRect(QSize size)> pictureArea;

    // Mouse input in window coordinates; a press in the top 28 pixels drags the window instead.
    bool OnMouseDown(QPoint at);
    void OnMouseMove(QPoint at);
    void OnMouseUp() { selecting_ = false; }
    // "上 传": the selection as a 100 x 100 PNG, uploaded.
    void Upload();
    // The selection rendered as it is uploaded.
    QImage Cut() const;
    void Hide();

    const HeadUploaderState& State() const { return state_; }
    WindowId Window() const { return window_; }
    std::function<void()> onChanged;
    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    void Changed();

    MessageLoop& loop_;
    IDialogs& dialogs_;
    PictureClient& client_;
    const std::filesystem::path& programDirectory_;  // set once the configuration is read
    WindowId window_;
    HeadUploaderState state_;
    QPoint anchor_;
    bool selecting_ = false;
};

}  // namespace zv
