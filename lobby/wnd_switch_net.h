#pragma once
// CWndSwitchNet: the network-line dialog. It stores the chosen line in the
// user's settings and, when the choice moves to or from the second line,
// closes the picture connection and points it at that line's picture server
// (the next login starts it again).
#include <functional>
#include <vector>

#include "config/global_config.h"

namespace zv {

class PictureClient;

enum NetLine : int { kNetLineDefault = 0, kNetLineTelecom = 1, kNetLineOther = 2 };

struct SwitchNetState {
    bool visible = false;
    int choice = kNetLineDefault;
};

class CWndSwitchNet {
public:
    // `netmode`: the user's stored line; `save` writes the user's settings.
    CWndSwitchNet(std::int32_t& netmode, const std::vector<PictureServer>& pictureServers, PictureClient* pictures,
                  std::function<void()> save);

    void Open();
    void Choose(int line);
    void Ok();
    void Cancel();
    const SwitchNetState& State() const { return state_; }
    std::function<void()> onChanged;

private:
    void Changed();

    std::int32_t& netmode_;
    const std::vector<PictureServer>& pictureServers_;
    PictureClient* pictures_;
    std::function<void()> save_;
    SwitchNetState state_;
};

}  // namespace zv
