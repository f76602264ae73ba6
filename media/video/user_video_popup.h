#pragma once
// CUserVideoPopupWnd: the enlarged, movable copy of one video window, and the
// room's pool of them. Pictures reach it on any thread (Deliver); its renderer
// is opened on the GUI thread for the size of the first picture.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "media/video/spectrum_meter.h"
#include "outside/avmodule/cam_helpers.h"
#include "platform/window_runtime.h"

class QWidget;

namespace zv {

class IUserVideoPopupView {
public:
    // The window the renderer draws into.
    virtual QWidget* RendererWindow() = 0;
    // Shown on top at screen position (x, y), or hidden.
    virtual void ShowPopup(bool visible, int x, int y) = 0;
    virtual void Refresh() = 0;  // caption and bars

protected:
    ~IUserVideoPopupView() = default;
};

using PlayerFactory = std::function<std::unique_ptr<av::IVideoDataPlayerHelper>()>;

enum PopupState : int { kPopupIdle = 0, kPopupWaiting = 1, kPopupPlaying = 2 };

class CUserVideoPopupWnd final : public IWindowProc {
public:
    static constexpr int kWidth = 482, kHeight = 408;
    // The picture area: inset 1 pixel left and right, 24 top and bottom.
    static constexpr int kInsetX = 1, kInsetY = 24;
    static constexpr unsigned kIdClose = 3810;

    CUserVideoPopupWnd(MessageLoop& loop, PlayerFactory players);
    ~CUserVideoPopupWnd();

    void SetView(IUserVideoPopupView* view) { view_ = view; }
    WindowId Window() const { return window_; }

    // Shows the pop-up for `userId` with `caption` at screen position (x, y).
    void Open(std::uint32_t userId, const std::u16string& caption, int x, int y);
    // Hidden, renderer released, caption "当前麦无人", state idle.
    void Reset();
    // A picture, on any thread: the first opens the renderer (on the GUI
    // thread), later ones of the same size go to it.
    void Deliver(const std::uint8_t* rgb, std::size_t bytes, int width, int height);
    void SetBars(const std::array<int, SpectrumMeter::kBandCount>& bars);

    int State() const;
    std::uint32_t UserId() const { return userId_; }
    const std::u16string& Caption() const { return caption_; }
    const std::array<int, SpectrumMeter::kBandCount>& Bars() const { return bars_; }
    // Called when the user closes the pop-up by its own button.
    std::function<void()> onClose;

    LResult OnMessage(unsigned msg, WParam wParam, LParam lParam) override;

private:
    void OpenRenderer();
    void ReleaseRenderer();

    MessageLoop& loop_;
    PlayerFactory players_;
    IUserVideoPopupView* view_ = nullptr;
    WindowId window_;
    std::uint32_t userId_ = 0;
    std::u16string caption_;
    std::array<int, SpectrumMeter::kBandCount> bars_{};

    mutable std::mutex lock_;  // state, size and renderer: Deliver runs on the engine's threads
    int state_ = kPopupIdle;
    int width_ = 0, height_ = 0;
    std::unique_ptr<av::IVideoDataPlayerHelper> player_;
};

// The pop-ups of a room: taken by a video window on pop-out, given back on
// pop-in, video off and Clear. `onCreated` lets the views attach to a new one.
class CUserVideoPopupPool {
public:
    CUserVideoPopupPool(MessageLoop& loop, PlayerFactory players) : loop_(loop), players_(std::move(players)) {}

    CUserVideoPopupWnd& Take();
    void Return(CUserVideoPopupWnd& popup);
    std::size_t Size() const { return popups_.size(); }
    std::size_t FreeCount() const { return free_.size(); }

    std::function<void(CUserVideoPopupWnd&)> onCreated;

private:
    MessageLoop& loop_;
    PlayerFactory players_;
    std::vector<std::unique_ptr<CUserVideoPopupWnd>> popups_;
    std::vector<CUserVideoPopupWnd*> free_;
};

}  // namespace zv
