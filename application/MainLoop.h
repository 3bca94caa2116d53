// The spine of the program: start-up, the passes of the main loop, shutdown and the exit code.
#pragma once

#include "platform/Platform.h"

int RunApplication(HINSTANCE instance);
int RunMainLoop();
