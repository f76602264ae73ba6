#include "room/session/room_lines.h"

namespace zv {

void RoomLines::Append(RoomLine line) {
    // Only the newest lines are kept; the views hold their own history.
    if (lines_.size() >= kKept) lines_.erase(lines_.begin(), lines_.begin() + kKept / 2);
    lines_.push_back(std::move(line));
    if (onLine) onLine(lines_.back());
}

void RoomLines::Clear() {
    lines_.clear();
    if (onCleared) onCleared();
}

}  // namespace zv
