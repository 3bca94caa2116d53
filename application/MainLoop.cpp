// Runs pass after pass, never waiting: clock, movement, targeting, frame, then at most one
// window message. Ends after the pass that took the quit message.
#include "application/MainLoop.h"

#include <cstdint>

#include "application/FrameClock.h"
#include "application/MainWindow.h"
#include "gameplay/MovementControls.h"
#include "gameplay/Targeting.h"
#include "graphics/GraphicsContext.h"
#include "scene/FrameRenderer.h"

int RunApplication(HINSTANCE instance) {
    int exitCode = RunMainLoop();
    DestroyMainWindow();
    UnregisterMainWindowClass(instance);
    return exitCode;
}

void RunPass(MSG& message) {
    frameClock.OnNewFrame();
    ApplyMovementControls();
    ApplyTargeting();
    RenderFrame();
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == TRUE) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

int RunMainLoop() {
    // The passes need the device and the whole scene: after a failed start-up (already shown in
    // its box) release whatever was created and end as the entry's own start-up failures do.
    if (!InitializeGraphics()) {
        ShutDownGraphics();
        return kFailedStartUpExitCode;
    }
    MSG message = {};
    do {
        RunPass(message);
    } while (message.message != WM_QUIT); // the last message taken, in any pass: quit ends the loop
    ShutDownGraphics();
    return static_cast<int>(static_cast<std::uint32_t>(message.wParam));
}
