/*
 * Edits the stored network line: Open seeds the choice from netmode_, Choose moves it, and Ok
 * writes it back, saves, repoints the picture client when needed and hides the dialog through
 * Cancel.
 */
#include "lobby/wnd_switch_net.h"

#include "net/picture_client.h"

namespace zv {

CWndSwitchNet::CWndSwitchNet(std::int32_t& netmode, const std::vector<PictureServer>& pictureServers,
                             PictureClient* pictures, std::function<void()> save)
    : netmode_(netmode), pictureServers_(pictureServers), pictures_(pictures), save_(std::move(save)) {}

void CWndSwitchNet::Open() {
    state_.visible = true;
    // A stored value outside 0..2, say 7, opens on the default line.
    state_.choice = netmode_ >= kNetLineDefault && netmode_ <= kNetLineOther ? netmode_ : kNetLineDefault;
    Changed();
}

void CWndSwitchNet::Choose(int line) {
    if (line < kNetLineDefault || line > kNetLineOther) return;
    state_.choice = line;
    Changed();
}

void CWndSwitchNet::Ok() {
    // Read before netmode_ is overwritten; only a move to or from the other line stops and
    // repoints the picture client.
    const bool wasOther = netmode_ == kNetLineOther;
    netmode_ = state_.choice;
    if (save_) save_();
    // The room's media transport follows the line with the media session.
    const bool isOther = state_.choice == kNetLineOther;
    if (pictures_ && wasOther != isOther) {
        pictures_->Stop();
        const std::size_t entry = isOther ? 1 : 0;
        // A list without that entry leaves the client pointed where it was.
        if (entry < pictureServers_.size()) pictures_->SetServer(pictureServers_[entry].host, pictureServers_[entry].port);
    }
    Cancel();
}

void CWndSwitchNet::Cancel() {
    state_.visible = false;
    Changed();
}

void CWndSwitchNet::Changed() {
    if (onChanged) onChanged();
}

}  // namespace zv
