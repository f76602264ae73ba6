#pragma once
// The lines the room puts into its chat views (system lines, entry and leave
// lines), kept in order for whichever chat view shows them.
#include <functional>
#include <string>
#include <vector>

namespace zv {

enum ChatViewId : int { kPublicView = 1, kPrivateView = 2, kBroadcastView = 3 };

struct RoomLine {
    int kind = 2;  // 2: a system line
    int view = kPublicView;
    std::u16string html;
};

class RoomLines {
public:
    static constexpr std::size_t kKept = 500;

    void Append(RoomLine line);
    // An already formatted system line in the public view.
    void System(const std::u16string& html) { Append({2, kPublicView, html}); }
    // A new visit: the views empty themselves through onCleared.
    void Clear();
    const std::vector<RoomLine>& Lines() const { return lines_; }
    std::function<void(const RoomLine&)> onLine;
    std::function<void()> onCleared;

private:
    std::vector<RoomLine> lines_;
};

}  // namespace zv
