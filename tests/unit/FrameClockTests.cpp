// The frame clock on the stand-in's performance counter.
#include "GameTest.h"
#include "application/FrameClock.h"

// One tick is a microsecond, so tick counts below read directly as microseconds.
constexpr LONGLONG kFrequency = 1'000'000;

class FrameClockTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        standin::SetPerformanceFrequency(kFrequency);
        standin::SetPerformanceCounter(5'000'000);
    }
};

// The first pass has nothing before it and gives 0; after 16,667 ticks the second gives 16,667 ×
// 1e-6 ≈ 0.016667 s, computed in double and then cast to float.
TEST_F(FrameClockTest, FirstFrameTimeIsZeroThenTheTimeBetweenPasses) {
    frameClock.OnNewFrame();
    EXPECT_EQ(frameClock.SecondsElapsedThisFrame(), 0.0f);
    standin::AdvancePerformanceCounter(16'667);
    frameClock.OnNewFrame();
    EXPECT_EQ(frameClock.SecondsElapsedThisFrame(), static_cast<float>(16'667 * (1.0 / kFrequency)));
}

// The value is fixed at OnNewFrame: ticks that pass afterwards do not change it until the next
// pass.
TEST_F(FrameClockTest, GivesTheSameValueWithinAPass) {
    frameClock.OnNewFrame();
    standin::AdvancePerformanceCounter(25'000);
    frameClock.OnNewFrame();
    float first = frameClock.SecondsElapsedThisFrame();
    standin::AdvancePerformanceCounter(9'999);
    EXPECT_EQ(frameClock.SecondsElapsedThisFrame(), first);
}

TEST_F(FrameClockTest, ALongPassIsNotClamped) {
    frameClock.OnNewFrame();
    standin::AdvancePerformanceCounter(7 * kFrequency);
    frameClock.OnNewFrame();
    EXPECT_EQ(frameClock.SecondsElapsedThisFrame(), 7.0f);
}

// Both a failing frequency query and a frequency of 0 leave the clock uninitialised, and every
// pass then gives 0 however many ticks pass.
TEST_F(FrameClockTest, WithoutAFrequencyEveryFrameTimeIsZero) {
    for (bool failCall : {true, false}) {
        // The clock and the recorded state are reset so the second case does not start from the
        // first one's clock.
        frameClock = {};
        standin::Reset();
        if (failCall) {
            standin::FailCall("QueryPerformanceFrequency", 1000);
        } else {
            standin::SetPerformanceFrequency(0);
        }
        for (int pass = 0; pass < 3; ++pass) {
            standin::AdvancePerformanceCounter(50'000);
            frameClock.OnNewFrame();
            EXPECT_EQ(frameClock.SecondsElapsedThisFrame(), 0.0f);
        }
        EXPECT_FALSE(frameClock.isInitialized);
    }
}

// A failed counter read still keeps the tick length just read. The retry reads the frequency again
// and takes the counter, 5,000,000, as its start.
TEST_F(FrameClockTest, AFailedStartCountIsRetriedWithTheTickLengthKept) {
    standin::FailCall("QueryPerformanceCounter");
    EXPECT_FALSE(frameClock.Initialize());
    EXPECT_FALSE(frameClock.isInitialized);
    EXPECT_EQ(frameClock.secondsPerTick, 1.0 / kFrequency);
    EXPECT_TRUE(frameClock.Initialize());
    EXPECT_EQ(frameClock.startCount, 5'000'000);
    EXPECT_EQ(standin::CountCalls("QueryPerformanceFrequency"), 2u);
    EXPECT_TRUE(frameClock.Initialize());
    EXPECT_EQ(standin::CountCalls("QueryPerformanceFrequency"), 2u); // ready: nothing read again
}
