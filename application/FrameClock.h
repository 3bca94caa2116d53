// The main loop's clock: performance-counter readings at the top of each pass, and the time
// between the last two of them.
#pragma once

#include <cstdint>

struct FrameClock {
    bool isInitialized;
    double secondsPerTick;
    std::int64_t startCount;
    std::int64_t previousElapsedTicks;
    std::int64_t currentElapsedTicks;

    bool Initialize();
    void OnNewFrame();
    float SecondsElapsedThisFrame();
};

extern FrameClock frameClock;
