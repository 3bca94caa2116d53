// The floor the game's frame rate is measured against: the same window and device as the game,
// and a loop that only clears, begins and ends an empty scene, presents and takes one message.
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (RegisterMainWindowClass(instance) == 0) {
        return -1;
    }
    mainWindow = CreateMainWindow(instance, showCommand);
    graphicsContext.renderWindow = mainWindow;
    if (mainWindow == nullptr || !CreateDirect3DInterface() || !CreateDirect3DDevice()) {
        return -1;
    }
    IDirect3DDevice9* device = graphicsContext.device;
    MSG message = {};
    do {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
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
