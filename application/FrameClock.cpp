// The frame clock. It starts in the first pass, so the first frame time is close to zero; until
// the counter's frequency can be read every frame time is zero and nothing moves.
#include "application/FrameClock.h"

#include "platform/Platform.h"

FrameClock frameClock = {};

bool FrameClock::Initialize() {
    if (isInitialized) {
        return true;
    }
    LARGE_INTEGER frequency = {};
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart == 0) {
        return false;
    }
    secondsPerTick = 1.0 / static_cast<double>(frequency.QuadPart);
    LARGE_INTEGER count = {};
    if (!QueryPerformanceCounter(&count)) {
        return false; // secondsPerTick stays set; the next call tries again
    }
    startCount = count.QuadPart;
    isInitialized = true;
    return true;
}

void FrameClock::OnNewFrame() {
    Initialize();
    previousElapsedTicks = currentElapsedTicks;
    LARGE_INTEGER count = {};
    QueryPerformanceCounter(&count);
    currentElapsedTicks = count.QuadPart - startCount;
}

float FrameClock::SecondsElapsedThisFrame() {
    Initialize();
    // Not clamped: a pass that blocked (a modal box) hands its whole wait to the next movement.
    return static_cast<float>(static_cast<double>(currentElapsedTicks - previousElapsedTicks) * secondsPerTick);
}
