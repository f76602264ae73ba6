// A video window's picture pacing on the virtual clock: the queue, the
// interval that follows its length, the backlog rule that switches to drawing
// on arrival, pictures that bypass the queue, Clear, and bad picture sizes.
#include <climits>

#include "config/skin/vir_button.h"
#include "media/video/video_messages.h"
#include "tests/media_video/video_fixture.h"

namespace zv::testing {
namespace {

using Pacing = VideoFixture;

TEST_F(Pacing, FirstTickFollowsTheQueueLength) {
    struct Row {
        int queued;
        unsigned interval;  // after the first tick
        int backlog;
        std::size_t left;
    };
    const Row rows[] = {
        {1, 100, -1, 0},    // 99: within 10 ms of 100, the timer is left alone
        {9, 100, -1, 8},    // 91: still within
        {10, 90, -1, 9},
        {21, 79, -1, 20},   // 20 left is not a backlog
        {22, 78, 1, 21},
        {50, 50, 1, 49},
        {95, 10, 1, 94},    // at least 10 ms
        {130, 10, 1, 129},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.queued);
        CWndUserVideo& window = Window();
        window.Clear();
        ShowOther();
        const int drawnBefore = views[0].drawn;
        for (int i = 0; i < row.queued; ++i) Frame(window);
        EXPECT_EQ(window.QueuedCount(), std::size_t(row.queued));
        EXPECT_EQ(views[0].drawn, drawnBefore);  // the engine's thread only queues
        loop.RunPending();
        EXPECT_TRUE(loop.HasTimer(window.Window(), kPacingTimer));
        loop.Advance(100);
        EXPECT_EQ(window.DrawInterval(), row.interval);
        EXPECT_EQ(window.BacklogCounter(), row.backlog);
        EXPECT_EQ(window.QueuedCount(), row.left);
        EXPECT_EQ(views[0].drawn, drawnBefore + 1);
    }
}

TEST_F(Pacing, IntervalStepsAsTheQueueDrains) {
    CWndUserVideo& window = Window();
    ShowOther();
    for (int i = 0; i < 40; ++i) Frame(window);
    loop.RunPending();
    std::vector<unsigned> intervals;
    // 40 ticks draw the queue; the 41st, with nothing queued, steps back to 100.
    for (int tick = 0; tick < 41; ++tick) {
        loop.Advance(window.DrawInterval());
        if (intervals.empty() || intervals.back() != window.DrawInterval()) intervals.push_back(window.DrawInterval());
    }
    // 60 at the first tick (40 queued), then a step each time the target moves 10 ms away.
    EXPECT_EQ(intervals, (std::vector<unsigned>{60, 70, 80, 90, 100}));
    EXPECT_EQ(window.QueuedCount(), 0u);
    EXPECT_EQ(views[0].drawn, 40);
    // An empty queue keeps ticking and counts the backlog down, without a lower bound.
    const int backlog = window.BacklogCounter();
    loop.Advance(1000);
    EXPECT_EQ(window.BacklogCounter(), backlog - 10);
}

TEST_F(Pacing, LongBacklogSwitchesToDrawingOnArrivalUntilClear) {
    CWndUserVideo& window = Window();
    ShowOther();
    for (int i = 0; i < 1030; ++i) Frame(window, 1, 1);
    loop.RunPending();
    int ticks = 0;
    while (!window.DirectDraw() && ticks < 2000) {
        loop.Advance(window.DrawInterval());
        ++ticks;
    }
    // The counter passes 1000 at the 1001st tick that leaves more than 20 queued.
    EXPECT_EQ(ticks, 1001);
    EXPECT_EQ(window.QueuedCount(), 0u);  // the rest was dropped
    EXPECT_EQ(window.BacklogCounter(), 0);
    EXPECT_FALSE(loop.HasTimer(window.Window(), kPacingTimer));
    EXPECT_EQ(views[0].drawn, 1001);

    Frame(window);
    EXPECT_EQ(views[0].drawn, 1002);  // drawn on arrival
    EXPECT_EQ(window.QueuedCount(), 0u);
    loop.RunPending();
    EXPECT_FALSE(loop.HasTimer(window.Window(), kPacingTimer));

    window.Clear();
    ShowOther();
    EXPECT_FALSE(window.DirectDraw());
    Frame(window);
    EXPECT_EQ(views[0].drawn, 1002);
    EXPECT_EQ(window.QueuedCount(), 1u);
}

TEST_F(Pacing, LeadingZeroIsDrawnAtOnce) {
    CWndUserVideo& window = Window();
    ShowOther();
    Frame(window, 8, 6, 0x11, 0);
    EXPECT_EQ(views[0].drawn, 1);
    EXPECT_EQ(views[0].width, 8);
    EXPECT_EQ(views[0].height, 6);
    EXPECT_EQ(window.QueuedCount(), 0u);
    loop.RunPending();
    EXPECT_FALSE(loop.HasTimer(window.Window(), kPacingTimer));
}

TEST_F(Pacing, ClearDropsQueuedPicturesAndStopsTheTimer) {
    CWndUserVideo& window = Window();
    ShowOther();
    for (int i = 0; i < 5; ++i) Frame(window);
    loop.RunPending();
    loop.Advance(100);
    EXPECT_EQ(views[0].drawn, 1);
    window.Clear();
    EXPECT_EQ(window.QueuedCount(), 0u);
    EXPECT_FALSE(window.DrawTimerRunning());
    EXPECT_FALSE(loop.HasTimer(window.Window(), kPacingTimer));
    EXPECT_EQ(window.NameText(), u"当前麦无人");
    EXPECT_EQ(window.ShownUserId(), 0u);
    loop.Advance(1000);
    EXPECT_EQ(views[0].drawn, 1);
    // A picture for the next user starts the pacing again at 100 ms.
    ShowOther();
    Frame(window);
    loop.RunPending();
    EXPECT_TRUE(loop.HasTimer(window.Window(), kPacingTimer));
    EXPECT_EQ(window.DrawInterval(), 100u);
}

TEST_F(Pacing, HiddenVideoDrawsNothingAndItsQueueWaits) {
    CWndUserVideo& window = Window();
    ShowOther();
    Click(window, kIdVideoToggle);
    EXPECT_FALSE(window.VideoShown());
    for (int i = 0; i < 30; ++i) Frame(window);
    Frame(window, 4, 3, 0x80, 0);
    loop.RunPending();
    loop.Advance(500);
    EXPECT_EQ(views[0].drawn, 0);
    EXPECT_EQ(window.QueuedCount(), 30u);
    EXPECT_GT(window.BacklogCounter(), 0);  // the waiting queue counts as a backlog
    Click(window, kIdVideoToggle);
    loop.Advance(window.DrawInterval());
    EXPECT_EQ(views[0].drawn, 1);
}

TEST_F(Pacing, PicturesWhoseSizesDoNotFitTheirBytesAreDropped) {
    CWndUserVideo& window = Window();
    ShowOther();
    std::vector<std::uint8_t> bytes(64, 0x7F);
    struct Row {
        int byteCount, width, height;
    };
    const Row bad[] = {
        {0, 0, 0},   {12, 0, 4},          {12, 4, 0},           {11, 2, 2},          {-1, 1, 1},
        {12, -2, -2}, {64, 100000, 1},    {64, INT_MAX, INT_MAX}, {INT_MAX, 65536, 65536},
        {64, 4097, 1},
    };
    for (const Row& row : bad) {
        window.OnVideoFrame(1, bytes.data(), row.byteCount, row.width, row.height);
        window.OnVideoFrame(0, bytes.data(), row.byteCount, row.width, row.height);
    }
    window.OnVideoFrame(0, nullptr, 12, 2, 2);
    EXPECT_EQ(window.QueuedCount(), 0u);
    EXPECT_EQ(views[0].drawn, 0);
    // Bytes beyond the picture are ignored.
    window.OnVideoFrame(0, bytes.data(), 64, 2, 2);
    EXPECT_EQ(views[0].drawn, 1);
}

}  // namespace
}  // namespace zv::testing
