#pragma once
// A user's media marks (userFlags 0x100, 0x200, 0x400) from the media state
// he sent: audio 1 microphone off; video 1 camera off, 2 camera on, 0 no camera.
#include <cstdint>

#include "room/user_list/room_user.h"

namespace zv::media {

inline void SetMediaMarks(RoomUser& user, std::uint8_t audio, std::uint8_t video) {
    user.userFlags &= ~(kCameraOn | kMicrophoneOff | kCameraOff);
    if (audio == 1) user.userFlags |= kMicrophoneOff;
    if (video == 1) user.userFlags |= kCameraOff;
    else if (video == 2) user.userFlags |= kCameraOn;
}

}  // namespace zv::media
