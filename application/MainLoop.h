// The spine of the program: start-up, the passes of the main loop, shutdown and the exit code.
#pragma once

#include "platform/Platform.h"

// The exit code when start-up fails: the window class, the window or the graphics.
constexpr int kFailedStartUpExitCode = -1;

int RunApplication(HINSTANCE instance);
int RunMainLoop();
// One pass: clock, movement, targeting, frame, and at most one message into `message`.
void RunPass(MSG& message);
