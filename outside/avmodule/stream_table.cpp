/*
 * Keeps, under one mutex, the callbacks that receive local and remote media, each received
 * stream's buffer and retransmission settings, and the mute state. Setters and removers only edit
 * maps. Deliver calls look up the callback and invoke it while still holding the lock. So a
 * callback must not call back into the table, and every delivery is serialized with every other.
 */
#include "outside/avmodule/stream_table.h"

namespace zv::av {

void CStreamTable::SetLocalVideo(IVideoPlayDataNotify* notify) {
    std::lock_guard lock(mutex_);
    localVideo_ = notify;
}

void CStreamTable::SetLocalAudio(IAudioCapDataNotify* notify) {
    std::lock_guard lock(mutex_);
    localAudio_ = notify;
}

void CStreamTable::SetVideo(std::uint32_t userId, IVideoPlayDataNotify* notify, int queued) {
    std::lock_guard lock(mutex_);
    video_[userId] = {notify, queued};
}

void CStreamTable::SetAudio(std::uint32_t userId, IAudioPlayDataNotify* notify) {
    std::lock_guard lock(mutex_);
    audio_[userId] = notify;
}

void CStreamTable::RemoveVideo(std::uint32_t userId) {
    std::lock_guard lock(mutex_);
    video_.erase(userId);
}

void CStreamTable::RemoveAudio(std::uint32_t userId) {
    std::lock_guard lock(mutex_);
    audio_.erase(userId);
}

void CStreamTable::SetReceiver(std::uint32_t userId, int payload, int bufferMs) {
    std::lock_guard lock(mutex_);
    // operator[] creates a default entry when absent, so SetReceiver and SetArq may come in either
    // order and each keeps the other's field.
    receivers_[{userId, payload}].bufferMs = bufferMs;
}

void CStreamTable::SetArq(std::uint32_t userId, int payload, bool on) {
    std::lock_guard lock(mutex_);
    receivers_[{userId, payload}].arq = on;
}

void CStreamTable::RemoveReceiver(std::uint32_t userId, int payload) {
    std::lock_guard lock(mutex_);
    receivers_.erase({userId, payload});
}

void CStreamTable::ClearReceivers() {
    std::lock_guard lock(mutex_);
    receivers_.clear();
}

ReceiverSettings CStreamTable::Receiver(std::uint32_t userId, int payload) const {
    std::lock_guard lock(mutex_);
    const auto found = receivers_.find({userId, payload});
    // An unknown stream reads as the defaults: 1000 ms of buffer, retransmission off.
    return found == receivers_.end() ? ReceiverSettings{} : found->second;
}

void CStreamTable::SetAudioRate(int rate) {
    std::lock_guard lock(mutex_);
    audioRate_ = rate;
}

int CStreamTable::AudioRate() const {
    std::lock_guard lock(mutex_);
    return audioRate_;
}

void CStreamTable::SetMuted(std::uint32_t userId, bool muted) {
    std::lock_guard lock(mutex_);
    // A set, so muting twice or unmuting a user never muted changes nothing.
    if (muted)
        muted_.insert(userId);
    else
        muted_.erase(userId);
}

void CStreamTable::SetSpeakerMuted(bool muted) {
    std::lock_guard lock(mutex_);
    speakerMuted_ = muted;
}

bool CStreamTable::Silenced(std::uint32_t userId) const {
    std::lock_guard lock(mutex_);
    // A user without a registered audio callback counts as silenced even when no mute applies.
    return speakerMuted_ || muted_.count(userId) || !audio_.count(userId);
}

void CStreamTable::DeliverLocalVideo(const std::uint8_t* pixels, int size, int width, int height) {
    std::lock_guard lock(mutex_);
    // Local video always passes 1 as the first argument, where remote video passes the queued
    // value given to SetVideo.
    if (localVideo_) localVideo_->OnVideoPlayData(1, pixels, size, width, height);
}

void CStreamTable::DeliverLocalAudio(const std::uint8_t* samples, int size) {
    std::lock_guard lock(mutex_);
    if (localAudio_) localAudio_->OnAudioCapData(samples, size);
}

void CStreamTable::DeliverVideo(std::uint32_t userId, const std::uint8_t* pixels, int size, int width,
                                int height) {
    std::lock_guard lock(mutex_);
    const auto found = video_.find(userId);
    // A registered null callback is skipped, like a missing entry.
    if (found != video_.end() && found->second.notify)
        found->second.notify->OnVideoPlayData(found->second.queued, pixels, size, width, height);
}

void CStreamTable::DeliverAudio(std::uint32_t userId, const std::uint8_t* samples, int size) {
    std::lock_guard lock(mutex_);
    const auto found = audio_.find(userId);
    if (found != audio_.end() && found->second) found->second->OnAudioPlayData(samples, size);
}

}  // namespace zv::av
