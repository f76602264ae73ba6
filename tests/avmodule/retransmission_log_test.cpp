// Telling retransmitted packets apart from the requests that went out.
#include "outside/avmodule/retransmission_log.h"

#include <gtest/gtest.h>

namespace zv::av {
namespace {

TEST(RetransmissionLog, AnAnswerCountsOncePerRequestedPacket) {
    CRetransmissionLog log;
    log.Requested(1, 100);
    log.Requested(1, 100);  // asked again: still one packet awaited
    log.Requested(0x80000001u, 100);
    EXPECT_FALSE(log.Answered(1, 101));
    EXPECT_FALSE(log.Answered(2, 100));
    EXPECT_TRUE(log.Answered(1, 100));
    EXPECT_FALSE(log.Answered(1, 100));  // a duplicate repairs nothing
    EXPECT_TRUE(log.Answered(0x80000001u, 100));
}

TEST(RetransmissionLog, OldRequestsNeverAnsweredMakeRoom) {
    CRetransmissionLog log;
    for (int seq = 0; seq < 1000; ++seq) log.Requested(1, static_cast<std::uint16_t>(seq));
    EXPECT_FALSE(log.Answered(1, 0));
    EXPECT_TRUE(log.Answered(1, 999));
    // Sequence numbers wrap: the newest request around 0 is found.
    log.Requested(1, 65535);
    log.Requested(1, 0);
    EXPECT_TRUE(log.Answered(1, 0));
    EXPECT_TRUE(log.Answered(1, 65535));
}

}  // namespace
}  // namespace zv::av
