#pragma once
// What a video window asks of the room it lives in: who a user is, and the
// room operations its toolbar, menu and labels start. The room window's
// media part implements it.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zv {

class CWndUserVideo;

// A user as the video window shows him.
struct VideoUser {
    std::uint32_t userId = 0;
    std::u16string nickname;
    std::uint32_t userFlags = 0;  // the user list's flags: microphone bits 0x01, 0x02, 0x04, 0x10
};

// The user menu's entries, in menu order.
enum class VideoUserMenu : int {
    kSeal, kTakeOffMic, kUserInfo, kCopyNickname, kCopyId, kChatTarget, kGiftTarget, kLocate,
};

class IUserVideoHost {
public:
    virtual std::uint32_t OwnId() const = 0;
    virtual std::filesystem::path ProgramDirectory() const = 0;
    // The user as the room's user list has him; nothing when he is not in the list.
    virtual std::optional<VideoUser> FindUser(std::uint32_t userId) const = 0;

    // The toolbar's video toggle: watch this user's pictures, or for the own
    // window send the own camera, on or off.
    virtual void SwitchVideo(CWndUserVideo& window, bool on) = 0;
    // The toolbar's sound toggle; returns whether the user is heard afterwards
    // (a user who muted himself stays muted).
    virtual bool SwitchSound(CWndUserVideo& window, bool on) = 0;
    // A private window's close button: stop watching that private microphone.
    virtual void StopWatchingPrivate(CWndUserVideo& window) = 0;
    // "上此麦" of an empty public window: ask for microphone `position` (1..3).
    virtual void RequestPublicMic(int position) = 0;
    // A colour bar of colour `colour` (0..9) to the user.
    virtual void SendColourBar(std::uint32_t userId, int colour) = 0;
    // Double click: chat target, gift recipient and shown in the user list.
    virtual void SelectUser(std::uint32_t userId) = 0;
    // A user-menu entry other than the two copies, which the window does itself.
    virtual void UserMenu(VideoUserMenu item, std::uint32_t userId) = 0;
    virtual void CopyText(const std::u16string& text) = 0;
    // The snapshot hint with the folder and the file just written.
    virtual void SnapshotTaken(const std::filesystem::path& folder, const std::filesystem::path& file) = 0;

protected:
    ~IUserVideoHost() = default;
};

}  // namespace zv
