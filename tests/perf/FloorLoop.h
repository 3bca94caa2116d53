// The loop both floor programs run: a frame drawn by `drawFrame`, presented, then at most one
// message, until the quit message; then the game's own shutdown. Nothing else: no clock, no keys.
#pragma once

#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"

template <typename DrawFrame>
int RunFloorLoop(HINSTANCE instance, DrawFrame drawFrame) {
    IDirect3DDevice9* device = graphicsContext.device;
    MSG message = {};
    do {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        drawFrame(device);
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) == TRUE) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    } while (message.message != WM_QUIT);
    ShutDownGraphics();
    DestroyMainWindow();
    UnregisterMainWindowClass(instance);
    return static_cast<int>(message.wParam);
}
