/*
 * Keeps a fixed ring of the last kRemembered NACKed (ssrc, seq) pairs under one mutex. The
 * feedback probe records requests here and the receive probe checks arrivals against them.
 */
#include "outside/avmodule/retransmission_log.h"

#include <algorithm>

namespace zv::av {

void CRetransmissionLog::Requested(std::uint32_t ssrc, std::uint16_t seq) {
    std::lock_guard lock(mutex_);
    const auto same = [&](const Entry& e) { return e.awaited && e.ssrc == ssrc && e.seq == seq; };
    if (std::any_of(entries_.begin(), entries_.end(), same)) return;
    entries_[next_] = {ssrc, seq, true};
    // The oldest slot is reused whether or not it was answered; a repeat of a still-awaited
    // request takes no slot.
    next_ = (next_ + 1) % kRemembered;
}

bool CRetransmissionLog::Answered(std::uint32_t ssrc, std::uint16_t seq) {
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_)
        if (e.awaited && e.ssrc == ssrc && e.seq == seq) {
            e.awaited = false;
            return true;
        }
    return false;
}

}  // namespace zv::av
