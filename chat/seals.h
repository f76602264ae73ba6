#pragma once
// Seals (印章): stamps one user puts on another, shown beside the stamped
// user's name for ten minutes.
#include <cstdint>
#include <string>

#include "chat/chat_context.h"
#include "chat/chat_room.h"

namespace zv {

class CSealMgr {
public:
    static constexpr std::int64_t kSealSeconds = 600;

    CSealMgr(const ChatContext& context, IChatRoom& room) : c_(context), room_(room) {}

    // Rule S, from the seal window; seal number 0 removes a seal.
    void SendSeal(std::uint32_t userId, std::uint16_t sealNumber);
    // Rule E, the seal event.
    void OnSealEvent(std::uint32_t stamperId, std::uint32_t stampedId, std::uint32_t sealNumber);
    // On the room's timer: every seal whose time has come comes off, those
    // the user records brought in included.
    void ExpireSeals();

private:
    const ChatContext& c_;
    IChatRoom& room_;
};

// The seal's line picture, "<img src=…Seal/N.bmp>".
std::u16string SealLinePicture(std::u16string_view folder, std::uint32_t sealNumber);

}  // namespace zv
